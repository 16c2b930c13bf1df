// SPDX-License-Identifier: GPL-3.0-or-later
// The game in the window: the world and the sounds that the game's own tick
// (game/Simulation.h) is given, starting the loop, and the loop's timer that
// ticks, paints and ends a game.
#include "assets/Catalogue.h"
#include "common/Random.h"
#include "game/Form1.h"
#include "game/Simulation.h"

namespace {

// One sound of the group, picked at random; with `wait`, returns when it has ended.
void PlayOneOf(TDXWaveList& list, Catalogue::Group group, bool wait)
{
    list.Items(group.First + SoundRandom(group.Count)).Play(wait);
}

// The tick's sounds on the window's game list.
class WaveSounds final : public TickSounds {
public:
    explicit WaveSounds(TDXWaveList& list)
        : list_(list)
    {
    }
    void Play(Catalogue::Group group) override { PlayOneOf(list_, group, false); }

private:
    TDXWaveList& list_;
};

} // namespace

void TForm1::MeasurePictures()
{
    auto sizes = [](auto& into, TDXImageList& list) {
        for (size_t i = 0; i < into.size(); ++i)
            into[i] = {list.Items(int(i)).Width(), list.Items(int(i)).Height()};
    };
    sizes(world_.Students, LidiList);
    sizes(world_.Teachers, ProfesorList);
    sizes(world_.Grades, ZnamkaList);
}

const GameWorld& TForm1::World()
{
    // The surface is made again at a display switch, with the form's client size.
    world_.FieldWidth = DXDraw1.SurfaceWidth();
    world_.FieldHeight = DXDraw1.SurfaceHeight();
    return world_;
}

void TForm1::NovejProfesor() { NewTeacher(Game, World()); }

void TForm1::NovaHra()
{
    NewGame(Game, World());
    CtiRychlost();
    Game.Speed = GameState::MovingSpeed(Game.Speed); // the file keeps its 0 until the player changes it
}

void TForm1::SpustHru()
{
    View.Screen = ScreenPlaying;
    View.Paused = false;
    View.ShowingResult = false;
    // The button that starts, continues or loads a game (A is also fire)
    // fires only once it has been let go.
    View.HeldOver = TickUp;
    Timer.SetEnabled(true);
    zobraz();
    View.CanResume = false;
    // The greeting holds the game until it has been said.
    if (Settings.SoundOn) PlayOneOf(GameWave, Catalogue::Greetings, true);
}

void TForm1::TimerTimer(int /*LagCount*/)
{
    Tick(TickKeys());
    zobraz();
    Replays.AfterTick(Game);
    if (Game.Over()) ShowGameEnd(EndGame());
}

TForm1::GameEnd TForm1::EndGame()
{
    Timer.SetEnabled(false);
    Replays.FinishRecording(Game);
    GameEnd end;
    try {
        end.Row = UlozTopList();
    } catch (...) {
        end.TopListFailed = std::current_exception();
    }
    return end;
}

void TForm1::ShowGameEnd(const GameEnd& end)
{
    if (end.TopListFailed) {
        // The box is said over the main menu, from where the player goes on.
        BackToMainMenu();
        std::rethrow_exception(end.TopListFailed);
    }
    View.Screen = ScreenTopList;
    View.ShowingResult = true;
    View.EnteredRow = int8_t(end.Row);
    ZobrazTopList();
    Replays.SayNotKept();
}

uint8_t TForm1::TickKeys()
{
    // The player's keys, and the gamepads' d-pad, stick and fire buttons,
    // whatever the keys are: the tick sees only which actions are down.
    auto held = [this](int action, uint16_t padKey) {
        for (uint16_t vk : Settings.Prefs.Keys.Keys[size_t(action)])
            if (vk != 0 && KeyboardKeyDown(vk)) return true;
        return PadKeyDown(padKey);
    };
    uint8_t down = 0;
    if (held(ActionLeft, VK_LEFT)) down |= TickLeft;
    if (held(ActionRight, VK_RIGHT)) down |= TickRight;
    if (held(ActionFire, VK_UP)) down |= TickUp;
    View.HeldOver &= down; // let go: counts again from the next press
    const uint8_t keys = uint8_t(down & ~View.HeldOver);
    Replays.RecordKeys(keys);
    return keys;
}

void TForm1::Tick(uint8_t keys)
{
    WaveSounds sounds(GameWave);
    TickGame(Game, keys, World(), Settings.SoundOn ? &sounds : nullptr);
}
