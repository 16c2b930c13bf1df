// SPDX-License-Identifier: GPL-3.0-or-later
// Gamepads through SDL's virtual joystick, headless: the keys that each
// button holds, a walk through the menus with presses and repeats, a game
// steered and fired, and a pad unplugged in the middle of a game.
#include "GameFixture.h"
#include "platform/SdlInternal.h"

#include <SDL.h>

namespace {

// Feeds a virtual SDL controller to the running application and checks both results of a button:
// the key state that a game tick reads, and the key presses that move through the screens. Button,
// Axis and Later change the pad or the clock and then pump, so an expectation may follow directly.
// Plug has to come before any of the pad's input, because that goes through the joystick opened
// there. The clock is a fake one, so key repeats depend on the time a test sets and not on how
// fast it runs.
class GamepadTest : public GameTest {
protected:
    void SetUp() override
    {
        // The dummy video driver gives no window the focus; pads talk to the game anyway.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        GameTest::SetUp();
        Create();
        app->StartGamepads(); // the message loop's part once the first frame is up
        // Skipping here leaves out the test body, but TearDown still runs, with no joystick to
        // unplug.
        if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) GTEST_SKIP() << "no game-controller support";
    }
    void TearDown() override
    {
        // Has to come before the base class tears down, because Unplug still pumps messages
        // through the application.
        if (joystick) Unplug();
        GameTest::TearDown();
    }

    void Plug()
    {
        // The pad has as many axes and buttons as SDL's controller enumerations and no hat, so the
        // d-pad is made of buttons. Button and Axis can pass controller numbers straight on as
        // joystick numbers.
        int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(index);
        ASSERT_NE(joystick, nullptr);
        // Lets the application see the new device; until then its count does not include the pad.
        Pump();
        ASSERT_EQ(app->Internal().pads.Count(), 1);
    }
    void Unplug()
    {
        // Read while the joystick is still open, since the handle is no longer valid after the
        // close.
        SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
        SDL_JoystickClose(joystick);
        // Tells TearDown that there is nothing left to unplug.
        joystick = nullptr;
        // Detaching takes a device index, which is only a position in the current list of devices.
        // The instance ID stays with the device, so the position is looked up by it.
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        Pump();
    }
    // The pad's events through the application loop, and the key state a tick reads.
    void Pump()
    {
        // The order matters: the update turns the virtual pad's state into SDL events, the message
        // loop hands them to the pads, and only then can the key state be taken from the pads.
        // Refreshed earlier, it would lag one pump behind.
        SDL_JoystickUpdate();
        app->ProcessMessages();
        RefreshKeyStateFromSdl(app->Internal().pads);
    }
    void Button(SDL_GameControllerButton button, bool down)
    {
        SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
        Pump();
    }
    // The press and the release are pumped separately, so the application sees the button down
    // before it goes up.
    void Press(SDL_GameControllerButton button)
    {
        Button(button, true);
        Button(button, false);
    }
    void Axis(SDL_GameControllerAxis axis, int value)
    {
        // The value has to lie within -32768 to 32767; the cast would change anything else.
        SDL_JoystickSetVirtualAxis(joystick, axis, Sint16(value));
        Pump();
    }
    void Later(int ms)
    {
        clock.AdvanceMs(uint64_t(ms));
        // Time alone sends nothing; repeats that have fallen due come out of this pump.
        Pump();
    }
    std::vector<int> Down()
    {
        std::vector<int> down;
        // The result follows the order of this list, not that of the presses, and expected lists
        // have to keep to it: A gives Enter before Up. A key that is not listed here goes
        // unnoticed. A negative state means that the key is down now.
        for (int vk : {VK_TAB, VK_RETURN, VK_ESCAPE, VK_SPACE, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_F1,
                       VK_GAMEPAD_RIGHT_SHOULDER, VK_GAMEPAD_MENU})
            if (GetAsyncKeyState(vk) < 0) down.push_back(vk);
        return down;
    }

    SDL_Joystick* joystick = nullptr;
};

TEST_F(GamepadTest, EachButtonHoldsItsKeys)
{
    Plug();
    using V = std::vector<int>;
    struct Row {
        const char* name;
        SDL_GameControllerButton button;
        V keys;
    };
    const Row rows[] = {
        {"d-pad up", SDL_CONTROLLER_BUTTON_DPAD_UP, V{VK_UP}},
        {"d-pad down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, V{VK_DOWN}},
        {"d-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, V{VK_LEFT}},
        {"d-pad right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, V{VK_RIGHT}},
        {"A: Enter, and fire", SDL_CONTROLLER_BUTTON_A, V{VK_RETURN, VK_UP}},
        {"B", SDL_CONTROLLER_BUTTON_B, V{VK_ESCAPE}},
        {"Start: a key of its own", SDL_CONTROLLER_BUTTON_START, V{VK_GAMEPAD_MENU}},
        {"Back", SDL_CONTROLLER_BUTTON_BACK, V{VK_SPACE}},
        {"right shoulder: fire, and a key of its own", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
         V{VK_UP, VK_GAMEPAD_RIGHT_SHOULDER}},
        {"X: Tab", SDL_CONTROLLER_BUTTON_X, V{VK_TAB}},
        {"Y: F1", SDL_CONTROLLER_BUTTON_Y, V{VK_F1}},
        {"left stick's button: nothing", SDL_CONTROLLER_BUTTON_LEFTSTICK, V{}},
        {"left shoulder: nothing", SDL_CONTROLLER_BUTTON_LEFTSHOULDER, V{}},
    };
    // With the handler in place, the buttons would also walk through the screens between the rows.
    form->OnKeyDown = nullptr; // the key state alone
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Button(row.button, true);
        EXPECT_EQ(Down(), row.keys);
        Button(row.button, false);
        // Up is held by the d-pad, A and the right shoulder alike; a release that left it down
        // would spoil the rows after it.
        EXPECT_EQ(Down(), V{});
    }

    struct StickRow {
        const char* name;
        SDL_GameControllerAxis axis;
        int value;
        V keys;
    };
    // Full deflection is uneven, -32768 against 32767, and both ends have to work. 20000 counts as
    // a direction and 12000 does not, so the threshold lies between them.
    const StickRow sticks[] = {
        {"stick left", SDL_CONTROLLER_AXIS_LEFTX, -32768, V{VK_LEFT}},
        {"stick right", SDL_CONTROLLER_AXIS_LEFTX, 32767, V{VK_RIGHT}},
        {"stick up", SDL_CONTROLLER_AXIS_LEFTY, -20000, V{VK_UP}},
        {"stick down", SDL_CONTROLLER_AXIS_LEFTY, 20000, V{VK_DOWN}},
        {"stick inside the dead zone", SDL_CONTROLLER_AXIS_LEFTX, 12000, V{}},
        {"right stick", SDL_CONTROLLER_AXIS_RIGHTX, 32767, V{}},
    };
    for (const StickRow& row : sticks) {
        SCOPED_TRACE(row.name);
        Axis(row.axis, row.value);
        EXPECT_EQ(Down(), row.keys);
        // Centred again, or this axis would still hold its key when the next row moves another
        // one.
        Axis(row.axis, 0);
        EXPECT_EQ(Down(), V{});
    }
}

TEST_F(GamepadTest, MenuWalkWithPressesAndRepeats)
{
    Plug();
    ASSERT_EQ(form->View.Screen, ScreenMainMenu);
    // Each press paints, and a paint waits for its frame on the clock: the
    // repeats count from the moment of the press.
    uint64_t pressedMs = 0;
    auto at = [&](int ms) {
        // Milliseconds since the press become an absolute time in nanoseconds: pressed at 2000 ms,
        // at(533) sets 2533000000. Time that a repaint adds to the clock therefore does not shift
        // the later steps.
        clock.Set((pressedMs + uint64_t(ms)) * 1000000);
        Pump();
    };
    // The steps form one walk: each starts from the screen and the item that the one before it
    // left, so none can be moved or dropped alone.
    struct Step {
        const char* what;
        std::function<void()> act;
        int8_t screen;
        int8_t item;
    };
    const Step steps[] = {
        {"d-pad down", [&] { Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN); }, ScreenMainMenu, 2},
        {"stick down",
         [&] {
             // Noted before the axis moves, because the paint that follows the press can already
             // push the clock on.
             pressedMs = clock.NowMs();
             Axis(SDL_CONTROLLER_AXIS_LEFTY, 30000);
         },
         ScreenMainMenu, 3},
        {"held 499 ms: no repeat yet", [&] { at(499); }, ScreenMainMenu, 3},
        {"held 500 ms: the first repeat", [&] { at(500); }, ScreenMainMenu, 4},
        {"held 532 ms: none more", [&] { at(532); }, ScreenMainMenu, 4},
        {"held 533 ms: the next", [&] { at(533); }, ScreenMainMenu, 5},
        {"stick back in the middle", [&] { Axis(SDL_CONTROLLER_AXIS_LEFTY, 0); }, ScreenMainMenu, 5},
        {"no repeat after letting go", [&] { Later(1000); }, ScreenMainMenu, 5},
        {"d-pad up", [&] { Press(SDL_CONTROLLER_BUTTON_DPAD_UP); }, ScreenMainMenu, 4},
        {"A: the options", [&] { Press(SDL_CONTROLLER_BUTTON_A); }, ScreenOptions, 1},
        {"B: back", [&] { Press(SDL_CONTROLLER_BUTTON_B); }, ScreenMainMenu, 1},
        {"Back: the top list", [&] { Press(SDL_CONTROLLER_BUTTON_BACK); }, ScreenTopList, 1},
        {"B: back", [&] { Press(SDL_CONTROLLER_BUTTON_B); }, ScreenMainMenu, 1},
        {"Start on the main menu: Enter, never quits", [&] { Press(SDL_CONTROLLER_BUTTON_START); }, ScreenStudentChoice,
         1},
        {"B: back", [&] { Press(SDL_CONTROLLER_BUTTON_B); }, ScreenMainMenu, 1},
        {"right shoulder on a menu: nothing", [&] { Press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER); }, ScreenMainMenu, 1},
        {"A: the student choice", [&] { Press(SDL_CONTROLLER_BUTTON_A); }, ScreenStudentChoice, 1},
        {"stick right turns the carousel", [&] { Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767); }, ScreenStudentChoice, 1},
        {"stick back in the middle", [&] { Axis(SDL_CONTROLLER_AXIS_LEFTX, 0); }, ScreenStudentChoice, 1},
        {"d-pad down", [&] { Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN); }, ScreenStudentChoice, 2},
        {"A on the second entry: back", [&] { Press(SDL_CONTROLLER_BUTTON_A); }, ScreenMainMenu, 1},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(form->View.Screen, step.screen) << step.what;
        EXPECT_EQ(form->View.MenuItem, step.item) << step.what;
    }
    // Letting the stick go back to the middle must not count as a second turn.
    EXPECT_EQ(form->View.Carousel[2], 1) << "the carousel turned once, to the right";
    EXPECT_FALSE(form->Closed());
    EXPECT_TRUE(errors.empty());
}

TEST_F(GamepadTest, StartPausesAndGoesOnAndNeverQuits)
{
    Plug();
    // The same button is pressed each time, and the screen it is pressed on decides what it does.
    // Item 6 still shows while the game goes on, because resuming leaves the cursor where it was.
    struct Step {
        const char* what;
        int8_t screen;
        int8_t item;
    } steps[] = {
        {"Start on the main menu: the student choice", ScreenStudentChoice, 1},
        {"Start on the student choice: a new game", ScreenPlaying, 1},
        {"Start during the game: suspended, the cursor on Pokračovat", ScreenMainMenu, 6},
        {"Start again: the game goes on", ScreenPlaying, 6},
        {"and again: suspended", ScreenMainMenu, 6},
    };
    for (const Step& step : steps) {
        Press(SDL_CONTROLLER_BUTTON_START);
        EXPECT_EQ(form->View.Screen, step.screen) << step.what;
        EXPECT_EQ(form->View.MenuItem, step.item) << step.what;
        EXPECT_FALSE(form->Closed()) << step.what;
    }
    EXPECT_TRUE(form->View.CanResume);
    EXPECT_TRUE(errors.empty());
}

TEST_F(GamepadTest, ButtonThatStartsAGameFiresOnlyOncePressedAgain)
{
    Plug();
    struct Case {
        const char* name;
        SDL_GameControllerButton fire;
    } cases[] = {{"A", SDL_CONTROLLER_BUTTON_A}, {"right shoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(form->View.Screen, ScreenMainMenu);
        Press(SDL_CONTROLLER_BUTTON_A);
        ASSERT_EQ(form->View.Screen, ScreenStudentChoice);
        // A starts the game and stays down, the shoulder too.
        Button(c.fire, true);
        // In the first case this is the button already held, so nothing changes. In the second the
        // shoulder goes down while still on the menu, where it does nothing, and A then starts the
        // game.
        Button(SDL_CONTROLLER_BUTTON_A, true);
        ASSERT_EQ(form->View.Screen, ScreenPlaying);
        Tick(10);
        EXPECT_FALSE(form->Game.ShotFlying) << "no rocket while the button stays down";
        // A holds the fire key too, so both buttons have to be up before the key is.
        Button(SDL_CONTROLLER_BUTTON_A, false);
        Button(c.fire, false);
        // The game has to see a tick with the key up before a new press counts as one.
        Tick();
        Button(c.fire, true);
        Tick();
        EXPECT_TRUE(form->Game.ShotFlying) << "pressed again, it fires";
        Button(c.fire, false);
        // The next round begins on the main menu, as asserted at its top.
        Press(SDL_CONTROLLER_BUTTON_B); // suspended
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(GamepadTest, GameSteeredAndFiredThenUnpluggedMidGame)
{
    Plug();
    Press(SDL_CONTROLLER_BUTTON_A);
    Press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_EQ(form->View.Screen, ScreenPlaying);
    // A fixed start that leaves room for the steps to both sides: 10 ticks of 5 take it to 250,
    // then 4 ticks back to 230.
    form->Game.PlayerX = 200;

    Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    Tick(10);
    EXPECT_EQ(form->Game.PlayerX, 200 + 10 * (3 + 2));
    Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    Tick(4);
    EXPECT_EQ(form->Game.PlayerX, 250 - 4 * (3 + 2));
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    EXPECT_FALSE(form->Game.ShotFlying);

    // Fire with the right shoulder while the d-pad steers.
    Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    Tick();
    EXPECT_TRUE(form->Game.ShotFlying);
    EXPECT_EQ(form->Game.PlayerX, 230 + 5);
    Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
    EXPECT_EQ(form->View.Screen, ScreenPlaying);

    // Unplugged with the d-pad held: nothing stays held, the student stands.
    Unplug();
    EXPECT_EQ(app->Internal().pads.Count(), 0);
    EXPECT_EQ(Down(), std::vector<int>{});
    // 235 at this point, after the single step to the right. The five ticks below would make it
    // 260 if the d-pad still counted as held.
    const int32_t x = form->Game.PlayerX;
    Tick(5);
    EXPECT_EQ(form->Game.PlayerX, x);
    EXPECT_EQ(form->View.Screen, ScreenPlaying);

    // Plugged in again during the game: it steers at once.
    Plug();
    // The new pad is a fresh device with no button down, so the right direction held on the old
    // one does not work against this.
    Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    Tick();
    EXPECT_EQ(form->Game.PlayerX, x - 5);
    EXPECT_TRUE(errors.empty());
}

} // namespace
