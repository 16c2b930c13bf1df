// SPDX-License-Identifier: GPL-3.0-or-later
// The settings page (Tab on the options screen) and its file brelovka.ini:
// the volume, the game's keys bound anew and played with, refusals, the
// defaults, damage; the page on how to play; the top five's notice.
#include "GameFixture.h"

#include "game/Menus.h"
#include "game/ReplayFiles.h"
#include "game/Verify.h"

#include <fstream>
#include <iterator>

namespace {

// Reads in binary so that the tests compare the page's file byte for byte, line ends included. A
// name that cannot be opened gives empty bytes, not an error, so a mistyped fixture shows up as a
// failed comparison.
Bytes Fixture(const std::string& name)
{
    std::ifstream in(std::string(BRELOVKA_FIXTURES_DIR) + "/preferences/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Drives the page as a player would, through key presses, and checks three things against each
// other: the settings in memory, the bytes of the file and the painted frame. A test writes its
// start files first, then calls Create(), then OpenPage(), which expects to begin on the main
// menu.
class SettingsPageTest : public GameTest {
protected:
    // From the main menu: the options, then the settings page.
    void OpenPage()
    {
        while (form->View.MenuItem != EntryOptions) Key(VK_DOWN);
        // Enter opens the options and Tab goes on from there to the settings page.
        Keys({VK_RETURN, VK_TAB});
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_EQ(form->View.Screen, ScreenSettings);
    }
    // Walks with Down alone and without a limit, so an entry that Down cannot reach would hang the
    // test.
    void OnEntry(int entry)
    {
        while (form->View.MenuItem != entry) Key(VK_DOWN);
    }
    // Enter on the action's entry, then these keys.
    void Bind(int action, std::initializer_list<uint16_t> keys)
    {
        // The actions' entries follow one another in the order of the action numbers.
        OnEntry(EntryFirstAction + action);
        Key(VK_RETURN);
        // An action takes up to two keys: a second key ends the binding by itself, while after a
        // single key the caller adds Enter, as in {'A', VK_RETURN}.
        Keys(keys);
    }
    // The action's pair of keys; 0 in the second place means that there is no second key.
    std::array<uint16_t, 2> KeysOf(int action) { return form->Settings.Prefs.Keys.Keys[size_t(action)]; }
    // Back from the settings page to the main menu, and a new game.
    void PlayFromPage()
    {
        // The first Esc goes back to the options, the second to the main menu.
        Keys({VK_ESCAPE, VK_ESCAPE});
        ASSERT_EQ(form->View.Screen, ScreenMainMenu);
        StartGame();
        ASSERT_EQ(form->View.Screen, ScreenPlaying);
        Tick(); // the key that started it let go
    }
    // How far the student goes in `ticks` ticks with `vk` held, played as
    // it is (the replay must verify), from where it stands.
    int32_t MovedWith(uint16_t vk, bool pad = false, int ticks = 5)
    {
        // The result is signed, negative to the left. Keyboard and gamepad have separate key
        // states, so the same code can be tried as either.
        const int32_t from = form->Game.PlayerX;
        (pad ? PadKeyState : KeyState)[vk] = true;
        Tick(ticks);
        KeyState.fill(false);
        PadKeyState.fill(false);
        // One more tick with everything let go, so that the next measurement starts from rest. It
        // lies inside the measured span, so ticks + 1 ticks pass and the last must not move the
        // student.
        Tick();
        return form->Game.PlayerX - from;
    }
    // Whether the page shows a red notice line.
    bool NoticeShown() { return Painted(100, 340, 360, 24, Rgb(253, 251, 242)); }
};

TEST_F(SettingsPageTest, TheFileOfAChangedVolumeHoldsEveryValueInItsLayout)
{
    Create();
    OpenPage();
    EXPECT_FALSE(std::ifstream(PreferencesFile).good()) << "nothing written before a change";
    // The page opens with the cursor on the volume, so Left takes it from 10 to 9 at once and
    // writes the file.
    Key(VK_LEFT);
    EXPECT_EQ(ReadBytes(PreferencesFile), Fixture("volume9.ini"));
    EXPECT_EQ(form->DXSound1.Volume(), 9);
    // presetb.sav and presetr.sav are the options screen's alone.
    EXPECT_EQ(ReadBytes("presetb.sav"), (Bytes{0, 0}));
    // The speed is stored low byte first: 3 is the bytes 3, 0.
    EXPECT_EQ(ReadBytes("presetr.sav"), (Bytes{3, 0}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(SettingsPageTest, AFileWrittenByHandKeepsItsOtherLinesAndLosesOnlyItsDamagedValue)
{
    WriteBytes(PreferencesFile, Fixture("by-hand.ini"));
    Create();
    EXPECT_EQ(errors, std::vector<std::string>{"brelovka.ini: damaged, so the defaults stand for: volume."});
    EXPECT_EQ(form->Settings.Prefs.Volume, 10);
    EXPECT_EQ(KeysOf(ActionFire), (std::array<uint16_t, 2>{'W', 0})) << "the first line of a name counts";
    EXPECT_EQ(KeysOf(ActionLeft), (std::array<uint16_t, 2>{VK_LEFT, 'A'}));
    EXPECT_EQ(ReadBytes(PreferencesFile), Fixture("by-hand.ini")) << "left alone until a change";
    OpenPage();
    // The damaged volume stands at its default of 10, so six steps bring it to 4 before the file
    // is written.
    for (int n = 0; n < 6; ++n) Key(VK_LEFT);
    Bind(ActionPause, {'P', 116}); // P and F5
    EXPECT_EQ(ReadBytes(PreferencesFile), Fixture("by-hand-written.ini"));
    EXPECT_EQ(errors.size(), 1u) << "said once";
}

TEST_F(SettingsPageTest, DamagedValuesCostOnlyTheirOwnSettings)
{
    struct Case {
        // A std::string because the last case holds a zero byte. Its length is given as 20 (3 odd
        // bytes, "garbage" and "fire = w", each with a line end), or the text would stop at the
        // zero.
        std::string text;
        int volume;
        std::array<uint16_t, 2> left, fire;
        const char* said; // "" for nothing
    } cases[] = {
        {"volume = 0\n", 0, {VK_LEFT, 0}, {VK_UP, 0}, ""},
        {"VOLUME=7\nleft = keypad4, z\n", 7, {100, 'Z'}, {VK_UP, 0}, ""},
        {"volume = 11\nleft = A\n", 10, {'A', 0}, {VK_UP, 0}, "volume"},
        {"volume = -1\nfire = Enter\n", 10, {VK_LEFT, 0}, {VK_UP, 0}, "volume, fire"},
        {"left = A, B, C\nfire = Space\n", 10, {VK_LEFT, 0}, {VK_UP, 0}, "left, fire"},
        {"left = A, A\n", 10, {VK_LEFT, 0}, {VK_UP, 0}, "left"},
        // A key of two actions: the later one's defaults, and when those are
        // taken too, every action's; a swap is no damage.
        {"volume = 5\nright = A\nleft = A\n", 5, {'A', 0}, {VK_UP, 0}, "right"},
        {"left = Right\nvolume = 5\n", 5, {VK_LEFT, 0}, {VK_UP, 0}, "right, left"},
        {"left = Up\n", 10, {VK_LEFT, 0}, {VK_UP, 0}, "fire, left"},
        {"left = Up\nfire = Left\n", 10, {VK_UP, 0}, {VK_LEFT, 0}, ""},
        {"left =\nvolume = 3 4\n", 10, {VK_LEFT, 0}, {VK_UP, 0}, "left, volume"},
        {std::string("\xff\xfe\0garbage\nfire = w\n", 20), 10, {VK_LEFT, 0}, {'W', 0}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteBytes(PreferencesFile, Bytes(c.text.begin(), c.text.end()));
        errors.clear();
        // The old window goes before the new one is made; a plain assignment would build the
        // second while the first still lives.
        form.reset();
        form = std::make_unique<TForm1>(*app);
        Create();
        EXPECT_EQ(form->Settings.Prefs.Volume, c.volume);
        EXPECT_EQ(form->DXSound1.Volume(), c.volume);
        // Traced for "left = Up": fire has no line and so holds its default Up, which clashes with
        // left. Giving fire its default changes nothing, so left goes back to its default too, and
        // the message names both.
        EXPECT_EQ(KeysOf(ActionLeft), c.left);
        EXPECT_EQ(KeysOf(ActionFire), c.fire);
        const std::vector<std::string> said =
            *c.said ? std::vector<std::string>{std::string("brelovka.ini: damaged, so the defaults stand for: ") +
                                               c.said + "."}
                    : std::vector<std::string>{};
        EXPECT_EQ(errors, said);
    }
}

TEST_F(SettingsPageTest, TheVolumeStepsLiveWithASampleAndSoundOffStaysSilent)
{
    Create();
    form->Settings.SoundOn = true;
    // The file must agree with the field set above, since opening the options reads it again.
    WriteBytes("presetb.sav", {0, 1});
    OpenPage();
    // Taken before the first step, so that only the samples from here on are counted.
    const int before = Requests(form->MenuWave, 1, 1);
    Key(VK_RIGHT); // at 10 already
    EXPECT_EQ(form->DXSound1.Volume(), 10);
    for (int n = 0; n < 12; ++n) Key(VK_LEFT);
    EXPECT_EQ(form->DXSound1.Volume(), 0);
    Key(VK_RIGHT);
    EXPECT_EQ(form->DXSound1.Volume(), 1);
    // One Right at the top, twelve Lefts (ten steps down to 0 and two more at the bottom) and one
    // Right make 14: a press at either end plays its sample too.
    EXPECT_EQ(Requests(form->MenuWave, 1, 1) - before, 14) << "a sample at every step";

    WriteBytes("presetb.sav", {0, 0});
    Keys({VK_ESCAPE, VK_UP, VK_ESCAPE}); // the options read the sound off again
    OpenPage();
    EXPECT_FALSE(form->Settings.SoundOn);
    const int silent = Requests(form->MenuWave, 0, 1);
    Key(VK_RIGHT);
    // The volume still steps from 1 to 2 while the sound is off; only the sample is left out.
    EXPECT_EQ(form->DXSound1.Volume(), 2);
    EXPECT_EQ(Requests(form->MenuWave, 0, 1), silent) << "sound off plays nothing";
    EXPECT_TRUE(errors.empty());
}

// The student moves with the new key and not with the old one, the gamepad
// and its d-pad as ever, and the game's replay verifies.
TEST_F(SettingsPageTest, AKeyBoundAnewMovesTheStudentAndTheOldOneNothing)
{
    Create();
    OpenPage();
    Bind(ActionLeft, {'A', VK_RETURN});
    Bind(ActionRight, {'D', 102}); // D and the keypad's 6
    EXPECT_EQ(KeysOf(ActionLeft), (std::array<uint16_t, 2>{'A', 0}));
    EXPECT_EQ(KeysOf(ActionRight), (std::array<uint16_t, 2>{'D', 102}));
    const Bytes file = ReadBytes(PreferencesFile);
    // Searched as one string, so the two lines must also stand next to each other in this order.
    EXPECT_NE(std::string(file.begin(), file.end()).find("left = A\nright = D, Keypad6\n"), std::string::npos);
    PlayFromPage();
    // The way of one tick: at speed 3 it is 5, so five ticks make 25.
    const int32_t step = form->Game.Speed + 2;
    // Into the middle, where five steps either way stay inside.
    while (form->Game.PlayerX < 200) MovedWith('D', false, 1);
    while (form->Game.PlayerX > 400) MovedWith('A', false, 1);
    EXPECT_EQ(MovedWith('A'), -5 * step);
    EXPECT_EQ(MovedWith(VK_LEFT), 0) << "the old key";
    EXPECT_EQ(MovedWith('D'), 5 * step);
    EXPECT_EQ(MovedWith(102), 5 * step);
    EXPECT_EQ(MovedWith(VK_RIGHT), 0);
    // The gamepad's left has the same code as the arrow key that did nothing above, but bindings
    // apply to the keyboard alone.
    EXPECT_EQ(MovedWith(VK_LEFT, true), -5 * step) << "the gamepad";
    EXPECT_EQ(MovedWith(VK_RIGHT, true), 5 * step);
    // Nobody plays on, so the game runs to its end. The limit turns a game that does not end into
    // a failed assertion instead of a hang.
    for (int n = 0; n < 100000 && form->View.Screen == ScreenPlaying; ++n) Tick();
    ASSERT_EQ(form->View.Screen, ScreenTopList);
    const Replay r = ReadReplayFile(LastReplayFile());
    EXPECT_EQ(CheckReplay(r, form->World()).Mismatch, "");
    EXPECT_TRUE(errors.empty());
}

TEST_F(SettingsPageTest, TakenAndMenuKeysAreRefusedWithAWordAndEscKeepsTheKeys)
{
    Create();
    OpenPage();
    // Gives A to the left action, so that the first case below meets a taken key.
    Bind(ActionLeft, {'A', VK_RETURN});
    struct Case {
        uint16_t key;
        TShiftState shift;
        const char* word;
    } cases[] = {
        {'A', 0, "A už má akce Doleva"},
        {VK_UP, 0, "↑ už má akce Výstřel"},
        {VK_SPACE, 0, "Esc, Enter, mezerník, Alt+Enter: klávesy menu"},
        {VK_RETURN, 0, "Esc, Enter, mezerník, Alt+Enter: klávesy menu"},
        {VK_RETURN, ssAlt, "Esc, Enter, mezerník, Alt+Enter: klávesy menu"},
        {VK_GAMEPAD_RIGHT_SHOULDER, 0, "Tuhle klávesu hra nepozná"},
    };
    OnEntry(EntryFirstAction + ActionRight);
    // Starts the binding without Bind(), because every case below needs the page still waiting. A
    // refused key must not end the wait, or the next case would act on the menu.
    Key(VK_RETURN);
    const bool fullScreen = form->DisplayFullScreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        Key(c.key, c.shift);
        EXPECT_EQ(form->View.Notice, c.word);
        EXPECT_TRUE(NoticeShown());
        EXPECT_EQ(form->View.Binding, ActionRight) << "still waiting";
        EXPECT_EQ(KeysOf(ActionRight), (std::array<uint16_t, 2>{VK_RIGHT, 0}));
    }
    EXPECT_EQ(form->DisplayFullScreen(), fullScreen) << "Alt+Enter refused, not switched";
    // The first accepted key replaces the whole pair at once, but the binding stays open for a
    // second one, so Esc can still bring the old pair back.
    Key('X');
    EXPECT_EQ(KeysOf(ActionRight), (std::array<uint16_t, 2>{'X', 0}));
    Key(VK_ESCAPE);
    EXPECT_EQ(KeysOf(ActionRight), (std::array<uint16_t, 2>{VK_RIGHT, 0})) << "Esc: as they were";
    EXPECT_EQ(form->View.Screen, ScreenSettings);
    // Defaults again, and in the file.
    OnEntry(EntryResetKeys);
    // Left is the one to look at: it still holds A from the start of the test, while right is back
    // on its default already.
    Key(VK_RETURN);
    EXPECT_EQ(KeysOf(ActionLeft), (std::array<uint16_t, 2>{VK_LEFT, 0}));
    const Bytes file = ReadBytes(PreferencesFile);
    EXPECT_NE(std::string(file.begin(), file.end()).find("left = Left\n"), std::string::npos);
    // With no binding open, Esc leaves the page instead of cancelling.
    Key(VK_ESCAPE);
    EXPECT_EQ(form->View.Screen, ScreenOptions);
    EXPECT_TRUE(errors.empty());
}

TEST_F(SettingsPageTest, ThePauseKeyCanBeAnotherAndPIsThenAKeyLikeAnyOther)
{
    Create();
    OpenPage();
    Bind(ActionPause, {116, VK_RETURN}); // F5
    PlayFromPage();
    // P has lost its action, so the game must run on.
    Key('P');
    EXPECT_FALSE(form->View.Paused);
    Key(116);
    EXPECT_TRUE(form->View.Paused);
    Key(116);
    EXPECT_FALSE(form->View.Paused);
}

TEST_F(SettingsPageTest, HowToPlayComesWithF1OrHAndShowsTheKeysAsBound)
{
    Create();
    // The casts give both elements one type, which a braced list in a range-for needs.
    for (uint16_t key : {uint16_t(VK_F1), uint16_t('H')}) {
        Key(key);
        EXPECT_EQ(form->View.Screen, ScreenHelp);
        Key(VK_ESCAPE);
        EXPECT_EQ(form->View.Screen, ScreenMainMenu);
    }
    Key(VK_F1);
    const Frame defaults = Grab();
    Key(VK_ESCAPE);
    OpenPage();
    Bind(ActionFire, {'W', VK_RETURN});
    // Two Escs lead back to the main menu, where H opens the page again, now with W bound.
    Keys({VK_ESCAPE, VK_ESCAPE, 'H'});
    const Frame bound = Grab();
    // Only the line of the keys differs.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (defaults[size_t(y * 640 + x)] != bound[size_t(y * 640 + x)]) {
                EXPECT_GE(y, 279);
                EXPECT_LT(y, 296);
            }
    // The loop above also passes when the two frames are equal, so this makes sure that the new
    // key really shows.
    EXPECT_NE(Differences(bound, defaults), "");
    EXPECT_TRUE(errors.empty());
}

TEST_F(SettingsPageTest, TheTopFiveSayWhenAnEntryHasNoReplay)
{
    Create();
    Key(VK_SPACE);
    ASSERT_EQ(form->View.Screen, ScreenTopList);
    // The list without a notice, compared again after each round: the notice must leave no trace,
    // or the second key would start from another picture.
    const Frame before = Grab();
    for (uint16_t key : {uint16_t('3'), uint16_t('0')}) {
        Key(key);
        EXPECT_EQ(form->View.Screen, ScreenTopList);
        EXPECT_TRUE(Painted(150, 430, 290, 18)) << "the notice";
        const std::string differences = Differences(Grab(), before);
        EXPECT_NE(differences, "");
        Key(VK_DOWN);
        EXPECT_EQ(Differences(Grab(), before), "") << "gone at the next key";
    }
}

} // namespace
