// SPDX-License-Identifier: GPL-3.0-or-later
#include "GameFixture.h"

#include "common/DataFolder.h"
#include "common/GameData.h"
#include "common/LittleEndian.h"
#include "common/Random.h"

#include <cstdio>
#include <type_traits>
#include <variant>

// Builds a headless game in a temporary folder, drives it and reads back what it drew or counted.
// SetUp writes the start files before it makes the application and the form, but the window itself
// waits for Create, which a test calls before it sends keys, ticks or draws. Key and Tick go
// through the application's Guard, and error boxes shown on the way collect in errors. Grab and
// Compose share one back buffer, so a test grabs the painted frame before it composes the expected
// one.
void GameTest::SetUp()
{
    InTempDir::SetUp();
    KeyState.fill(false);
    WriteStartFiles();
    app = std::make_unique<TApplication>(clock);
    app->Initialize();
    app->Title = "Brelovka";
    app->ErrorBox = [this](const std::string&, const std::string& text) { errors.push_back(text); };
    form = std::make_unique<TForm1>(*app);
}

void GameTest::TearDown()
{
    // The form was built on a reference to the application, so it goes first.
    form.reset();
    app.reset();
    KeyState.fill(false);
    SetInstalledDataFolder("");
    InTempDir::TearDown();
}

void GameTest::WriteStartFiles()
{
    // The folder as the program prepares it, then the sound off and a top list
    // with fixed averages.
    PrepareDataFolder(".");
    SetInstalledDataFolder(BRELOVKA_ASSETS_DIR);
    WriteBytes("presetb.sav", {0, 0});
    TTopList list{};
    // Counts down so that the rows run from best to worst: k = 5 fills row 0 with student 17 and
    // 25000 points, k = 1 fills row 4 with student 13 and 5000.
    for (int k = 5; k >= 1; --k) {
        TopListEntry& e = list[size_t(5 - k)];
        e.StudentIndex = uint16_t(12 + k);
        e.Score = 5000 * k;
        e.Average = 1.2;
    }
    WriteTopList(TopListFileName, list);
}

void GameTest::Create()
{
    app->CreateForm(*form);
    // Seeded after the form is created, so the numbers drawn from here on are the same however
    // many the creation used up.
    RandSeed(1234);
    clock.AdvanceMs(10);
    form->PollTimers(clock.NowMs());
}

void GameTest::Key(uint16_t vk, TShiftState shift)
{
    uint16_t key = vk;
    app->Guard([&] { form->FormKeyDown(key, shift); });
}

void GameTest::Keys(std::initializer_list<uint16_t> vks)
{
    for (uint16_t vk : vks) Key(vk);
}

void GameTest::Tick(int count)
{
    for (int i = 0; i < count; ++i) {
        // The clock moves before the tick, so Tick(3) runs the timer at 16, 32 and 48 ms after the
        // starting time.
        clock.AdvanceMs(16);
        app->Guard([&] { form->Timer.DoTick(clock.NowMs()); });
    }
}

void GameTest::StartGame() { Keys({VK_RETURN, VK_RETURN}); }

GameState GameTest::PanelScene()
{
    GameState g;
    g.StudentIndex = 4;
    g.PlayerX = 300;
    // The top edge is the surface height less the picture's height, which puts the student's feet
    // on the bottom edge. This reads the picture list, so the pictures must be loaded by then.
    g.PlayerY = form->DXDraw1.SurfaceHeight() - form->LidiList.Items(4).Height();
    g.TeacherIndex = 7;
    g.TeacherX = 560;
    g.GradeIndex = 2;
    g.GradeY = 80;
    g.ShotFlying = false;
    g.BlastFrame = -1;
    g.GradesCaught = 12;
    g.FivesCaught = 3;
    g.ShotDown = 4;
    g.Average = 2.5;
    g.Missed = 5;
    g.Speed = 15;
    g.Score = -150;
    return g;
}

int GameTest::Requests(TDXWaveList& list, int first, int last)
{
    int sum = 0;
    for (int i = first; i <= last; ++i) sum += list.Items(i).PlayRequests();
    return sum;
}

bool GameTest::Painted(int x, int y, int w, int h, uint16_t background)
{
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            if (Pixel(xx, yy) != background) return true;
    return false;
}

GameTest::Frame GameTest::Grab()
{
    Frame frame;
    const int w = form->DXDraw1.SurfaceWidth(), h = form->DXDraw1.SurfaceHeight();
    frame.reserve(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) frame.push_back(Pixel(x, y));
    return frame;
}

GameTest::Frame GameTest::Compose(const std::vector<Pic>& pics, const std::vector<Txt>& texts)
{
    TDXDraw& draw = form->DXDraw1;
    draw.Fill(clBlack);
    // Later pictures cover earlier ones where they overlap, so the order in pics matters.
    for (const Pic& p : pics) ((*form).*(p.list)).Items(p.index).Draw(draw, p.x, p.y);
    if (!texts.empty()) {
        TCanvas& canvas = draw.Canvas();
        canvas.Brush.Style = bsClear;
        for (const Txt& t : texts) {
            canvas.Font.Size = t.size;
            canvas.Font.Color = t.color;
            canvas.TextOut(t.x, t.y, t.text);
        }
        canvas.Release();
    }
    return Grab();
}

std::string GameTest::Differences(const Frame& actual, const Frame& expected)
{
    const int w = form->DXDraw1.SurfaceWidth();
    size_t count = 0, first = 0;
    for (size_t i = 0; i < actual.size() && i < expected.size(); ++i)
        if (actual[i] != expected[i] && count++ == 0) first = i;
    if (count == 0 && actual.size() == expected.size()) return "";
    char text[160];
    std::snprintf(text, sizeof text, "%zu pixels differ, the first at (%d, %d): 0x%04x instead of 0x%04x", count,
                  int(first % size_t(w)), int(first / size_t(w)), actual[first], expected[first]);
    return text;
}

GameFieldTexts GameFields(const GameState& game)
{
    GameFieldTexts fields;
    for (const GameStateField& field : GameStateFields)
        std::visit(
            [&](auto member) {
                const auto value = game.*member;
                // The value is declared const, so the type to compare with is const double; plain
                // double would never match.
                if constexpr (std::is_same_v<decltype(value), const double>) {
                    char text[32];
                    // Seventeen significant digits tell any two different doubles apart, and the
                    // longest such text, 24 characters, fits the buffer.
                    std::snprintf(text, sizeof text, "%.17g", value);
                    fields.emplace_back(field.Name, text);
                } else {
                    fields.emplace_back(field.Name, std::to_string(int64_t(value)));
                }
            },
            field.Member);
    return fields;
}
