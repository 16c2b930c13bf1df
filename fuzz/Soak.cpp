// SPDX-License-Identifier: GPL-3.0-or-later
// The soak: random keys through many games for a bounded time, headless. It
// fails when an error box shows (every action it takes is one that cannot
// fail on a sound folder) or when the memory in use after a game grows beyond
// what the first games settled at.
//
//   brelovka-soak [seconds [seed]]
#include "HeadlessGame.h"

#include "platform/Text.h"

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define BRELOVKA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRELOVKA_ASAN 1
#endif
#endif

#ifdef BRELOVKA_ASAN
// The sanitizer's own count of the bytes it has handed out and not taken back.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
// Freed memory waits in a small quarantine, so that what is in use is what the game holds.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }
#endif

namespace {

// Bytes of the heap in use.
size_t HeapInUse()
{
#ifdef BRELOVKA_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

long ResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "VmRSS:") == 0) return std::atol(line.c_str() + 6);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 20;
    const unsigned seed = argc > 2 ? unsigned(std::atol(argv[2])) : std::random_device{}();
    std::printf("soak: %.0f s, seed %u\n", seconds, seed);
    std::mt19937 random(seed);
    auto chance = [&](unsigned in) { return random() % in == 0; };

    HeadlessGame game(BRELOVKA_IMAGES_DIR);
    TForm1& form = game.Form();
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };

    long games = 0, ticks = 0, keys = 0, saves = 0, loads = 0;
    bool saved = false;
    size_t baseline = 0, highest = 0;
    auto key = [&](uint16_t vk) {
        game.Key(vk);
        ++keys;
    };
    // From the main menu to entry `item`, with the cursor keys.
    auto menuEntry = [&](int item) {
        while (form.View.MenuItem != item) key(form.View.MenuItem < item ? VK_DOWN : VK_UP);
        key(VK_RETURN);
    };
    // Ticks with held keys that change now and then, until the game is left.
    auto play = [&] {
        unsigned held = 0;
        while (form.View.Screen == ScreenPlaying && form.Timer.Enabled()) {
            if (chance(8)) held = random() % 16;
            game.Tick(held);
            ++ticks;
            if (chance(400))
                key(VK_ESCAPE); // suspend
            else if (chance(1500))
                key(VK_SPACE); // suspend to the top list
        }
        if (form.View.Screen == ScreenTopList) key(VK_ESCAPE);
    };

    // One of everything first, each screen and each display mode, so that what
    // is made once (the full-screen surfaces, the font of each size) is made.
    menuEntry(1);
    key(VK_RETURN);
    for (int n = 0; n < 60; ++n) game.Tick(random() % 16);
    key(VK_ESCAPE);
    menuEntry(3);
    menuEntry(2);
    for (int n = 0; n < 60; ++n) game.Tick(random() % 16);
    key(VK_ESCAPE);
    saved = true;
    menuEntry(4);
    for (uint16_t vk : {VK_DOWN, VK_RETURN, VK_RETURN, VK_DOWN, VK_RETURN, VK_ESCAPE}) key(vk);
    key(VK_SPACE);
    key(VK_ESCAPE);
    menuEntry(5);
    key(VK_ESCAPE);
    for (int pass = 0; pass < 2; ++pass) {
        menuEntry(4);
        key(VK_DOWN);
        key(VK_RETURN);
        const size_t heap = HeapInUse();
        if (heap > baseline) baseline = heap;
        key(VK_ESCAPE);
    }

    while (elapsed() < seconds && game.Errors.empty()) {
        if (form.View.Screen != ScreenMainMenu) key(VK_ESCAPE);
        switch (random() % 8) {
        case 0:
        case 1:
        case 2: // a new game with a student from the carousel
            menuEntry(1);
            for (unsigned n = random() % 25; n > 0; --n) key(chance(2) ? VK_LEFT : VK_RIGHT);
            key(VK_RETURN);
            ++games;
            play();
            break;
        case 3: // continue, save, or load
            if (form.View.CanResume && chance(2)) {
                menuEntry(3);
                saved = true;
                ++saves;
            } else if (saved && chance(2)) {
                menuEntry(2);
                ++loads;
                play();
            } else if (form.View.CanResume) {
                menuEntry(6);
                play();
            }
            break;
        case 4: // options: sound stays off; the display and the speed change
            menuEntry(4);
            for (unsigned n = random() % 12; n > 0; --n) {
                const uint16_t moves[] = {VK_DOWN, VK_UP, VK_RETURN};
                key(moves[random() % 3]);
                if (form.View.Screen != ScreenOptions) break;
                if (form.View.MenuItem == 1 && form.View.CursorY == 145 && form.Settings.SoundOn) key(VK_RETURN);
            }
            if (form.View.Screen == ScreenOptions && form.Settings.SoundOn) {
                while (form.View.MenuItem != 1) key(VK_UP);
                key(VK_RETURN);
            }
            break;
        case 5: // the top list
            key(VK_SPACE);
            break;
        case 6: // the author
            menuEntry(5);
            break;
        default: // the carousel, and back
            menuEntry(1);
            for (unsigned n = random() % 8; n > 0; --n) key(chance(2) ? VK_LEFT : VK_RIGHT);
            key(VK_ESCAPE);
            break;
        }

        // Memory in use between actions: no higher than after the first round.
        const size_t heap = HeapInUse();
        if (heap > highest) {
            highest = heap;
            if (std::getenv("SOAK_TRACE"))
                std::fprintf(stderr, "soak: %.1f s: heap %zu kB, %zu kB of rendered texts\n", elapsed(), heap / 1024,
                             CanvasTextCacheSize().Bytes / 1024);
        }
    }

    const TextCacheSize texts = CanvasTextCacheSize();
    std::printf("soak: %.1f s, %ld games, %ld ticks, %ld keys, %ld saves, %ld loads; heap %zu kB after one "
                "of everything, at most %zu kB after; resident %ld kB; %zu rendered texts of %zu kB cached\n",
                elapsed(), games, ticks, keys, saves, loads, baseline / 1024, highest / 1024, ResidentKb(), texts.Texts,
                texts.Bytes / 1024);
    for (const std::string& error : game.Errors) std::printf("soak: error box: %s\n", error.c_str());
    if (!game.Errors.empty()) return 1;
    // What may still grow: the platform's cache of rendered texts, which fills
    // slowly, a few texts a game, up to its bound of 1 MB.
    const size_t allowance = 2 << 20;
    if (highest > baseline + allowance) {
        std::printf("soak: the memory in use grew by %zu kB\n", (highest - baseline) / 1024);
        return 1;
    }
    return 0;
}
