// SPDX-License-Identifier: GPL-3.0-or-later
// What the player hears, taken from SDL's disk audio driver, which writes the
// mix into a file as the device would play it: the volume's effect, silence
// at 0, and no sample at full scale with every sound of the game at once.
#include "platform/DXSound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<char> ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The device plays 32-bit float samples, mono; 1.0 is full scale.
std::vector<float> Samples(const std::vector<char>& bytes)
{
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

struct Heard {
    double Energy = 0; // the sum of the squared samples
    float Peak = 0;
    long FullScale = 0; // samples at or beyond full scale
};

class SoundMixTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("brelovka-mix-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (dir_ / "out.raw").c_str(), 1);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Plays the game's sounds `files` (of assets/sounds) at once at `volume`,
    // to their end, and takes what the device played.
    Heard Play(const std::vector<std::string>& files, int volume)
    {
        std::vector<std::vector<char>> waves;
        for (const std::string& file : files) waves.push_back(ReadFile(fs::path(BRELOVKA_ASSETS_DIR) / "sounds" / file));
        {
            TDXSound sound;
            TDXWaveList list(sound);
            sound.Initialize();
            EXPECT_TRUE(sound.Initialized()) << "the disk audio driver did not open";
            sound.SetVolume(volume);
            for (const auto& wave : waves) list.Add().LoadFromMemory(wave.data(), wave.size());
            for (int i = 0; i < list.Count(); ++i) list.Items(i).Restore();
            for (int i = 0; i < list.Count(); ++i) list.Items(i).Play(false);
            while (sound.PlayingCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        Heard heard;
        for (float s : Samples(ReadFile(dir_ / "out.raw"))) {
            heard.Energy += double(s) * s;
            heard.Peak = std::max(heard.Peak, std::fabs(s));
            if (std::fabs(s) >= 1.0f) ++heard.FullScale;
        }
        return heard;
    }

    fs::path dir_;
};

const std::vector<std::string> EverySound = {
    "bum0.wav", "bum1.wav",  "bum2.wav",   "dobra.wav", "dobra1.wav", "dobra2.wav", "fire1.wav", "fire2.wav", "hello.wav",
    "hello1.wav", "hello2.wav", "hello3.wav", "klik.wav", "no.wav", "ops.wav", "select.wav", "stupid.wav",
};

TEST_F(SoundMixTest, EverySoundAtOnceAtFullVolumeStaysBelowFullScale)
{
    const Heard heard = Play(EverySound, 10);
    EXPECT_EQ(heard.FullScale, 0);
    EXPECT_LT(heard.Peak, 1.0f);
    EXPECT_GT(heard.Peak, 0.5f) << "the mix is loud where the sounds are";
}

TEST_F(SoundMixTest, VolumeScalesTheAmplitudeAndZeroIsSilent)
{
    const Heard full = Play({"dobra.wav"}, 10);
    const Heard half = Play({"dobra.wav"}, 5);
    const Heard none = Play({"dobra.wav"}, 0);
    ASSERT_GT(full.Energy, 0.0);
    // The root of the energies' ratio is the ratio of the RMS amplitudes, whatever
    // the silence around the sound.
    EXPECT_NEAR(std::sqrt(half.Energy / full.Energy), 0.5, 0.05);
    EXPECT_EQ(none.Peak, 0.0f);
    // One sound alone is left as it is: the headroom costs it nothing.
    EXPECT_NEAR(full.Peak, 29204.0f / 32768.0f, 0.01f);
}

} // namespace
