// SPDX-License-Identifier: GPL-3.0-or-later
// The top list from the game: the top-list screen, and entering a finished
// game into toplist.sav.
#include "GameFixture.h"

#include "common/LittleEndian.h"
#include "game/NumberFormat.h"

#include <cstdio>
#include <functional>

namespace {

// Drives the form through its real file: a test writes toplist.sav, lets the form draw the screen
// or enter a game, then compares the grabbed frame, the file's bytes or the reported error with an
// expectation built by hand. Lists are compared in encoded form, frames against one composed from
// pictures and texts. The fixture creates the form once per test, so the cases looped over inside
// a test share the form, its errors and the folder. Each round therefore writes a whole
// toplist.sav before anything else.
TopListEntry Entry(uint16_t student, int32_t score, double average)
{
    TopListEntry e{};
    e.StudentIndex = student;
    e.Score = score;
    e.Average = average;
    return e;
}

// Gives the list in the layout of toplist.sav: five 16-byte records in list order with nothing
// around them, 80 bytes in all. Comparing these bytes covers everything that the file stores.
Bytes Encode(const TTopList& list)
{
    Bytes bytes;
    for (const TopListEntry& e : list) {
        // The whole record is copied out below, so EncodeTopListEntry has to fill all 16 bytes.
        uint8_t record[16];
        EncodeTopListEntry(e, record);
        bytes.insert(bytes.end(), record, record + 16);
    }
    return bytes;
}

class TopListScreenTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        Create();
        // A fatal failure in SetUp keeps the test body from running, so every test starts with an
        // empty error list.
        ASSERT_TRUE(errors.empty());
    }

    // Whether `paint` presents a frame. Two frames in a row put the turn of
    // the next one ahead of the fake clock, so presenting moves the clock on.
    bool PresentsAFrame(const std::function<void()>& paint)
    {
        form->DXDraw1.Flip();
        form->DXDraw1.Flip();
        const uint64_t before = clock.Now();
        // Guard turns an exception from `paint` into an entry in `errors`, so a painting that
        // throws still comes back here and counts as not presented. Callers have to look at
        // `errors` themselves.
        app->Guard(paint);
        return clock.Now() != before;
    }

    // Enters the game of these fields into toplist.sav.
    std::string EnterGame(uint16_t student, int32_t score, double average)
    {
        form->Game.StudentIndex = student;
        form->Game.Score = score;
        form->Game.Average = average;
        // Called without Guard: the exception's text is the return value, or "no exception" when
        // nothing is thrown.
        return ErrorOf([&] { form->UlozTopList(); });
    }

    // The list that the fixture starts with: students 17 down to 13, scores
    // 25000 down to 5000, every average 1.2.
    TTopList StartList()
    {
        TTopList list;
        // k = 5 fills index 0 with student 17 and 25000, k = 1 fills index 4 with student 13 and
        // 5000. Scores thus fall from place to place, which the insertion tests rely on.
        for (int k = 5; k >= 1; --k) list[size_t(5 - k)] = Entry(uint16_t(12 + k), 5000 * k, 1.2);
        return list;
    }
};

TEST_F(TopListScreenTest, ShowsTheFiveEntriesWithTheirStudentsRanksAveragesAndScores)
{
    // Averages are drawn with the locale's decimal separator, so the expected texts take it from
    // there and the test holds under a comma as well as a point.
    const std::string& sep = LocaleDecimalSeparator();
    // The values reach for the edges of the number format: an average of 0 without decimals, 7/3
    // cut at 15 significant digits, a negative score and the smallest int32_t. That last one is
    // written as a subtraction because 2147483648 does not fit an int.
    TTopList list = {Entry(4, 30000, 1.12), Entry(19, 25000, 2.5), Entry(0, 0, 0), Entry(11, -150, 7.0 / 3),
                     Entry(7, -2147483647 - 1, 5)};
    WriteTopList(TopListFileName, list);

    // Expected: the five students, alternating between x 20 and 60, the fifth
    // at y 350; the hint and the headings in yellow; the rows in white at y 30 + 70n.
    const int places[5][2] = {{20, 50}, {60, 120}, {20, 190}, {60, 260}, {20, 350}};
    std::vector<Pic> pics;
    // The student index is the picture's number in LidiList, with no offset.
    for (int n = 0; n < 5; ++n)
        pics.push_back({&TForm1::LidiList, int(list[size_t(n)].StudentIndex), places[n][0], places[n][1]});
    const Frame expected = Compose(pics, {
                                             {450, 412, 10, clYellow, "Záznam: 1–5, poslední hra 0"},
                                             {450, 430, 10, clYellow, "Pro návrat zpět stiskni Esc"},
                                             {440, 50, 12, clYellow, "průměr"},
                                             {530, 50, 12, clYellow, "score"},
                                             {10, 100, 12, clWhite, "1."},
                                             {450, 100, 12, clWhite, "1" + sep + "12"},
                                             {540, 100, 12, clWhite, "30000"},
                                             {10, 170, 12, clWhite, "2."},
                                             {450, 170, 12, clWhite, "2" + sep + "5"},
                                             {540, 170, 12, clWhite, "25000"},
                                             {10, 240, 12, clWhite, "3."},
                                             {450, 240, 12, clWhite, "0"},
                                             {540, 240, 12, clWhite, "0"},
                                             {10, 310, 12, clWhite, "4."},
                                             {450, 310, 12, clWhite, "2" + sep + "33333333333333"},
                                             {540, 310, 12, clWhite, "-150"},
                                             {10, 380, 12, clWhite, "5."},
                                             {450, 380, 12, clWhite, "5"},
                                             {540, 380, 12, clWhite, "-2147483648"},
                                         });

    // A colour that the screen does not use: any pixel that the painting leaves uncovered shows up
    // as a difference.
    form->DXDraw1.Fill(RGB(255, 0, 255));
    EXPECT_TRUE(PresentsAFrame([&] { form->ZobrazTopList(); }));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Differences(Grab(), expected), "");
    // The drawing call itself reads the file into TopList; the test never fills that member.
    EXPECT_EQ(Encode(form->TopList), Encode(list));
    EXPECT_EQ(form->View.Screen, 1) << "the screen code is the caller's business";
}

TEST_F(TopListScreenTest, StudentOutsideTheListRaisesAndPresentsNothing)
{
    TTopList list = StartList();
    // 25 lies past the end of LidiList. The two entries before it are valid, so only the third can
    // raise the error.
    list[2].StudentIndex = 25;
    WriteTopList(TopListFileName, list);

    EXPECT_FALSE(PresentsAFrame([&] { form->ZobrazTopList(); }));
    EXPECT_EQ(errors, std::vector<std::string>{"List index out of bounds (25)"});
    // The exception has to release the canvas on its way out, just as a finished painting does.
    EXPECT_FALSE(form->DXDraw1.Canvas().Held());
    EXPECT_EQ(form->TopList[2].StudentIndex, 25) << "the list was read before the drawing failed";
}

TEST_F(TopListScreenTest, UnreadableFilePaintsNothing)
{
    struct Case {
        const char* name;
        std::function<void()> damage;
        const char* message;
    } cases[] = {
        {"missing", [] { std::remove("toplist.sav"); }, "File not found."},
        {"79 bytes",
         [] {
             Bytes b = ReadBytes("toplist.sav");
             // Takes the file from 80 bytes to 79, so that only the last record is short.
             b.pop_back();
             WriteBytes("toplist.sav", b);
         },
         "Read beyond end of file."},
        {"empty", [] { WriteBytes("toplist.sav", {}); }, "Read beyond end of file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The damage of the previous round is still on disk, and after "missing" there is no file
        // at all.
        WriteTopList(TopListFileName, StartList());
        c.damage();
        // Errors pile up over the rounds, while the check below expects exactly one.
        errors.clear();
        form->scr1();
        // Grabbed before PresentsAFrame, whose two flips must leave the picture as it is for the
        // comparison at the end to hold.
        const Frame before = Grab();
        EXPECT_FALSE(PresentsAFrame([&] { form->ZobrazTopList(); }));
        EXPECT_EQ(errors, std::vector<std::string>{AboutFile(c.message, "toplist.sav")});
        EXPECT_EQ(Differences(Grab(), before), "") << "the previous frame stays";
    }
}

TEST_F(TopListScreenTest, FinishedGameGoesInFrontOfTheFirstScoreNotAboveIt)
{
    const TTopList start = StartList();
    // The new entry takes the place of the first one whose score is not higher. 20001 is below
    // 25000 but above 20000, so it lands at place 1; 5000 ties with the last entry and takes place
    // 4; 4999 is below all five and stays out.
    struct Case {
        int32_t score;
        uint16_t student;
        // 1.125 and 1.375 are exact in binary, so they are true halves at the third decimal: one
        // goes down to 1.12, the other up to 1.38, each to the even hundredth.
        double average;
        double entered; // the average as entered, to the hundredth
        int place;      // 0-based place of the new entry; 5 when it stays out
    } cases[] = {
        {15000, 3, 1.125, 1.12, 2}, // a tie goes above the old entry
        {30000, 19, 1.375, 1.38, 0}, {5000, 0, 0.0, 0.0, 4}, {4999, 8, 2.5, 2.5, 5}, {20001, 12, 5.0 / 3, 1.67, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("score " + std::to_string(c.score));
        WriteTopList(TopListFileName, start);
        const Bytes before = ReadBytes(TopListFileName);

        EXPECT_EQ(EnterGame(c.student, c.score, c.average), "no exception");

        TTopList expected = start;
        if (c.place < 5) {
            // For place 2, index 4 takes the old 3 and index 3 the old 2, then the new entry fills
            // index 2 and the old last one drops out. Reading from `start` makes the direction of
            // the loop irrelevant.
            for (int i = 4; i > c.place; --i) expected[size_t(i)] = start[size_t(i - 1)];
            expected[size_t(c.place)] = Entry(c.student, c.score, c.entered);
        }
        const Bytes after = ReadBytes(TopListFileName);
        EXPECT_EQ(after, Encode(expected));
        if (c.place == 5) {
            EXPECT_EQ(after, before) << "byte for byte as it was";
        }
        // Only the file gets the new entry. The screen shows it because drawing reads the file
        // again.
        EXPECT_EQ(Encode(form->TopList), Encode(start)) << "TopList keeps the entries from before the insertion";
        // The exact listing also proves that saving leaves no further file behind.
        EXPECT_EQ(FolderEntries(),
                  (std::vector<std::string>{"brelovka.lock", "presetb.sav", "presetr.sav", "toplist.sav"}));
    }
}

TEST_F(TopListScreenTest, EnteringFailsBeforeWritingWhenTheListCannotBeRead)
{
    struct Case {
        const char* name;
        std::function<void()> damage;
        std::string error;
    } cases[] = {
        {"missing", [] { std::remove("toplist.sav"); }, Error(2, "File not found")},
        {"79 bytes", [] { WriteBytes("toplist.sav", CountingBytes(79)); }, Error(100, "Read beyond end of file")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteTopList(TopListFileName, StartList());
        c.damage();
        const std::vector<std::string> files = FolderEntries();
        // Relies on toplist.sav being the last name in the listing whenever it exists. When it is
        // missing, `before` stays empty and the listing alone is compared.
        const Bytes before = files.back() == "toplist.sav" ? ReadBytes("toplist.sav") : Bytes{};

        // 99999 would take first place in the start list, so an unchanged file can't be put down
        // to a score that was too low.
        EXPECT_EQ(EnterGame(2, 99999, 1.5), c.error);
        EXPECT_EQ(FolderEntries(), files);
        if (files.back() == "toplist.sav") {
            EXPECT_EQ(ReadBytes("toplist.sav"), before);
        }
    }
}

TEST_F(TopListScreenTest, AfterAGameItsRowIsFramedOrItsResultStandsAboveTheList)
{
    const std::string& sep = LocaleDecimalSeparator();
    struct Case {
        const char* name;
        int32_t score;
        int row; // the row the game enters, 0 for none
    } cases[] = {
        {"first", 30000, 1},
        {"third, level with the old third", 15000, 3},
        {"fifth", 5000, 5},
        {"below all five", 4999, 0},
    };
    const int places[5][2] = {{20, 50}, {60, 120}, {20, 190}, {60, 260}, {20, 350}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteTopList(TopListFileName, StartList());
        Keys({VK_RETURN, VK_RETURN}); // a new game with student 2
        ASSERT_EQ(form->View.Screen, ScreenPlaying);
        // Its last grade falls past the bottom edge, far from the student.
        form->Game.Score = c.score;
        // Three grades with the sum 7 agree with the average 7/3, which is entered as 2.33.
        form->Game.GradesCaught = 3;
        form->Game.GradeSum = 7;
        form->Game.Average = 7.0 / 3;
        // The grade that falls in the coming tick is the miss that ends the game.
        form->Game.Missed = 14;
        form->Game.PlayerX = 500;
        form->Game.TeacherX = 100;
        form->Game.ShotFlying = false;
        // One step of Speed brings the grade's lower edge to 481, just past 480. With height 20
        // and speed 3 it starts at 458, moves to 461 and ends at 481.
        form->Game.GradeY = 480 - form->ZnamkaList.Items(form->Game.GradeIndex).Height() - form->Game.Speed + 1;
        Tick();
        ASSERT_EQ(form->View.Screen, ScreenTopList);

        // The list after the game: student 2 with 2.33 in its row.
        TTopList list = StartList();
        if (c.row > 0) {
            // The list is shifted in place here, so it has to go from the bottom up; the other way
            // round, one entry would be copied into every row below.
            for (int n = 4; n >= c.row; --n) list[size_t(n)] = list[size_t(n - 1)];
            list[size_t(c.row - 1)] = Entry(2, c.score, 2.33);
        }
        std::vector<Pic> pics;
        for (int n = 0; n < 5; ++n)
            pics.push_back({&TForm1::LidiList, int(list[size_t(n)].StudentIndex), places[n][0], places[n][1]});
        // The texts with row `yellow` in yellow, and the result line or not.
        auto texts = [&](int yellow, bool resultLine) {
            std::vector<Txt> t = {
                {450, 412, 10, clYellow, "Záznam: 1–5, poslední hra 0"},
                {450, 430, 10, clYellow, "Pro návrat zpět stiskni Esc"},
                {440, 50, 12, clYellow, "průměr"},
                {530, 50, 12, clYellow, "score"},
            };
            if (resultLine)
                t.push_back(
                    {150, 14, 12, clYellow, "Tvoje score: 4999, průměr: 2" + sep + "33 – do TOP 5 to nestačilo"});
            // A `yellow` of 0 matches no row, which leaves all five white.
            for (int n = 1; n <= 5; ++n) {
                const TopListEntry& e = list[size_t(n - 1)];
                const TColor colour = n == yellow ? clYellow : clWhite;
                // Student 2 is not in the start list (13 to 17), so the index alone tells the
                // game's own row from the others.
                const std::string average = e.StudentIndex == 2 ? "2" + sep + "33" : "1" + sep + "2";
                t.push_back({10, 30 + 70 * n, 12, colour, std::to_string(n) + "."});
                t.push_back({450, 30 + 70 * n, 12, colour, average});
                t.push_back({540, 30 + 70 * n, 12, colour, std::to_string(e.Score)});
                // The game's own row has its replay kept: a mark before its average.
                if (n == c.row) t.push_back({420, 30 + 70 * n, 12, colour, "▶"});
            }
            return t;
        };
        Frame marked = Grab();
        Frame expected = Compose(pics, texts(c.row, c.row == 0));
        if (c.row > 0) {
            // A yellow frame two pixels wide around the row's average and score.
            const int y = 30 + 70 * c.row;
            // For row 1, y is 100: the outer ring runs from 436 to 637 and from 96 to 121, the
            // inner one lies a pixel further in on each side.
            for (int inset = 0; inset < 2; ++inset) {
                const int left = 436 + inset, right = 637 - inset, top = y - 4 + inset, bottom = y + 21 - inset;
                for (int x = left; x <= right; ++x)
                    expected[size_t(top * 640 + x)] = expected[size_t(bottom * 640 + x)] = Rgb(255, 255, 0);
                for (int yy = top; yy <= bottom; ++yy)
                    expected[size_t(yy * 640 + left)] = expected[size_t(yy * 640 + right)] = Rgb(255, 255, 0);
            }
        }
        EXPECT_EQ(Differences(marked, expected), "");

        // Another key on that screen keeps the mark; back on the menu, the
        // top list of Space is the plain one.
        Key(VK_DOWN);
        EXPECT_EQ(Differences(Grab(), expected), "");
        Keys({VK_ESCAPE, VK_SPACE});
        ASSERT_EQ(form->View.Screen, ScreenTopList);
        Frame plain = Grab();
        // Neither a yellow row nor the result line is left, but the replay mark stays, since
        // `texts` ties it to the row entered and not to the colour.
        EXPECT_EQ(Differences(plain, Compose(pics, texts(0, false))), "");
        // Back to the main menu, where the next round's two Enter presses have to begin.
        Key(VK_ESCAPE);
    }
    EXPECT_TRUE(errors.empty());
}

} // namespace
