// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures and sounds built into the game: counts, order, sizes, bit
// depths, key colours, and the sound formats and lengths.
#include "GameFixture.h"

#include <cmath>

namespace {

using AssetsTest = GameTest;

// Compares the form's pictures, sounds and window icon with fixed tables of sizes, depths, key
// colours, names and formats. The student, teacher, grade and blast lists go through one shared
// checker, while the menu pictures, the sounds and the icon have checks of their own. Items are
// looked up by index, so the tables fix their order as well as their properties. Only the menu
// test calls Create(), because its pictures are empty until then; it looks at them both before and
// after.
struct PictureRow {
    int index, width, height, bits;
};

// One key colour holds for the whole list, and each item must be marked transparent.
void CheckList(TDXImageList& list, const std::vector<PictureRow>& rows, TColor key)
{
    // A wrong count ends only this function, not the calling test, but it keeps the loop from
    // asking for items that the list lacks.
    ASSERT_EQ(list.Count(), int(rows.size()));
    for (const PictureRow& row : rows) {
        // Adds the item's number to a failure, which would otherwise point to the same line for
        // every row.
        SCOPED_TRACE("item " + std::to_string(row.index));
        TPictureCollectionItem& item = list.Items(row.index);
        EXPECT_EQ(item.Width(), row.width);
        EXPECT_EQ(item.Height(), row.height);
        EXPECT_EQ(item.Picture.BitCount(), row.bits);
        EXPECT_TRUE(item.Transparent);
        EXPECT_EQ(item.TransparentColor, key);
    }
}

TEST_F(AssetsTest, StudentsAre74WideOnBlack)
{
    const int heights[20] = {96, 89, 98, 83, 107, 85, 87, 94, 83, 92, 93, 104, 96, 87, 106, 101, 100, 85, 77, 71};
    std::vector<PictureRow> rows;
    for (int i = 0; i < 20; ++i) rows.push_back({i, 74, heights[i], 24});
    CheckList(form->LidiList, rows, clBlack);
}

TEST_F(AssetsTest, TeachersOnWhite)
{
    // The depth is given per row because the lists are mixed: here item 1 has 8 bits and the
    // others 24.
    CheckList(form->ProfesorList,
              {{0, 31, 36, 24},
               {1, 25, 35, 8},
               {2, 35, 39, 24},
               {3, 38, 48, 24},
               {4, 28, 35, 24},
               {5, 46, 51, 24},
               {6, 35, 42, 24},
               {7, 60, 61, 24},
               {8, 35, 40, 24},
               {9, 42, 43, 24}},
              clWhite);
}

TEST_F(AssetsTest, GradesOnWhite)
{
    CheckList(form->ZnamkaList, {{0, 25, 35, 8}, {1, 25, 35, 8}, {2, 25, 35, 8}, {3, 25, 35, 8}, {4, 25, 35, 8}},
              clWhite);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(form->ZnamkaList.Items(i).Name, std::to_string(i));
}

TEST_F(AssetsTest, BlastFramesAndRocketOnBlack)
{
    // The rocket shares the list with the six blast frames and comes last, so a frame inserted
    // before it would shift its index from 6.
    CheckList(form->SestrelList,
              {{0, 46, 46, 8},
               {1, 47, 47, 8},
               {2, 49, 47, 8},
               {3, 51, 48, 8},
               {4, 55, 48, 8},
               {5, 55, 48, 8},
               {6, 12, 26, 8}},
              clBlack);
}

TEST_F(AssetsTest, MenuItemsWaitForTheirFiles)
{
    // Must hold before the loop, which reads six items by index.
    ASSERT_EQ(form->MenuList.Count(), 6);
    const char* names[6] = {"menu", "line", "new", "options", "ok", "autor"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(form->MenuList.Items(i).Name, names[i]);
        EXPECT_TRUE(form->MenuList.Items(i).Picture.Empty());
    }
    // The names and key colours are already set while the pictures are still empty. Only items 1
    // and 4 are transparent, each with a different key colour; the full screens are opaque.
    EXPECT_TRUE(form->MenuList.Items(1).Transparent);
    EXPECT_EQ(form->MenuList.Items(1).TransparentColor, clBlack);
    EXPECT_TRUE(form->MenuList.Items(4).Transparent);
    EXPECT_EQ(form->MenuList.Items(4).TransparentColor, clWhite);
    for (int i : {0, 2, 3, 5}) EXPECT_FALSE(form->MenuList.Items(i).Transparent);

    Create(); // the screens are whole 640 x 480 pictures; the bar and the tick fit their places
    for (int i : {0, 2, 3, 5}) {
        EXPECT_EQ(form->MenuList.Items(i).Width(), 640);
        EXPECT_EQ(form->MenuList.Items(i).Height(), 480);
    }
    // These are upper limits, unlike the exact size of the screens: starting at x = 120 the bar
    // may be at most 520 wide, and starting at x = 550 the tick at most 90.
    EXPECT_LE(120 + form->MenuList.Items(1).Width(), 640);
    EXPECT_LE(form->MenuList.Items(1).Height(), 32);
    EXPECT_LE(550 + form->MenuList.Items(4).Width(), 640);
    EXPECT_LE(form->MenuList.Items(4).Height(), 36);
}

TEST_F(AssetsTest, SoundsAreMono16BitAtTheirRatesAndLengths)
{
    struct Row {
        TDXWaveList* list;
        int index;
        const char* name;
        int rate;
        int ms;
    };
    // The position in each list matters as much as the name, since every sound is fetched by index
    // and only then compared by name.
    const Row rows[] = {
        {&form->MenuWave, 0, "klik", 11025, 52},     {&form->MenuWave, 1, "select", 22050, 466},
        {&form->GameWave, 0, "hello", 22050, 717},   {&form->GameWave, 1, "hello1", 22050, 597},
        {&form->GameWave, 2, "hello2", 22050, 821},  {&form->GameWave, 3, "hello3", 22050, 358},
        {&form->GameWave, 4, "dobra", 22050, 1035},  {&form->GameWave, 5, "dobra1", 22050, 962},
        {&form->GameWave, 6, "dobra2", 22050, 1161}, {&form->GameWave, 7, "no", 22050, 859},
        {&form->GameWave, 8, "stupid", 22050, 1033}, {&form->GameWave, 9, "ops", 22050, 402},
        {&form->GameWave, 10, "bum0", 11025, 1084},  {&form->GameWave, 11, "bum1", 16000, 1341},
        {&form->GameWave, 12, "bum2", 16000, 440},   {&form->GameWave, 13, "fire1", 11025, 1899},
        {&form->GameWave, 14, "fire2", 11025, 702},
    };
    // The loop visits only the sounds in the table, so an additional one would go unnoticed
    // without these counts.
    EXPECT_EQ(form->MenuWave.Count(), 2);
    EXPECT_EQ(form->GameWave.Count(), 15);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TWaveCollectionItem& item = row.list->Items(row.index);
        EXPECT_EQ(item.Name, row.name);
        TWaveFormat f = item.Format();
        EXPECT_EQ(f.Channels, 1);
        EXPECT_EQ(f.BitsPerSample, 16);
        EXPECT_EQ(f.SamplesPerSec, row.rate);
        // The length is checked to the sample, rounded to the nearest: 52 ms at 11025 Hz is 573.3,
        // so 573 samples. The integer product comes first and peaks at about 25.6 million, well
        // within an int.
        EXPECT_EQ(f.Samples, size_t(std::lround(row.rate * row.ms / 1000.0)));
    }
}

TEST_F(AssetsTest, WindowIconIs32By32In16Colours)
{
    EXPECT_EQ(form->Icon.Width(), 32);
    EXPECT_EQ(form->Icon.Height(), 32);
    // A limit rather than an exact depth, so 4 and 8 bits both pass while a 24-bit icon fails.
    EXPECT_LE(form->Icon.BitCount(), 8); // 16 colours, held as a palette picture
}

} // namespace
