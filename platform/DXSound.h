// SPDX-License-Identifier: GPL-3.0-or-later
// The sound device and the sound lists: short PCM sounds addressed by index.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

class TDXSound {
public:
    TDXSound();
    // For tests: loads the mixer from the library `mixerLibrary` names
    // instead of the installed one (one that does not exist, say).
    explicit TDXSound(std::string mixerLibrary);
    ~TDXSound();
    TDXSound(const TDXSound&) = delete;
    TDXSound& operator=(const TDXSound&) = delete;

    bool AutoInitialize = true;

    // Opens the system's sound device, loading the mixer library first.
    // Without a device the game runs silent: this reports nothing, and every
    // play request does nothing. Without the mixer library it runs silent
    // too, and stderr says so in one line, once in the process.
    void Initialize();
    void Finalize();
    bool Initialized() const { return initialized_; }

    // The loudness of every sound, 0 (silent) to MaxVolume (as recorded,
    // with headroom for any number of sounds at once); it applies at once,
    // also to the sounds playing.
    static constexpr int MaxVolume = 10;
    void SetVolume(int volume);
    int Volume() const;

    // Channels playing right now (tests).
    int PlayingCount() const;

    // The mixer library's functions (platform/DXSound.cpp), for the sounds
    // of the lists: there while the device is open.
    struct Mixer;
    const Mixer& Mix() const { return *mixer_; }
    // The volume and the limiter's state, shared with the mixing thread.
    struct Limiter {
        std::atomic<int> Volume{MaxVolume};
        float Gain = 1.0f; // the mixing thread's alone
    };

private:
    std::string mixerLibrary_;
    std::unique_ptr<Mixer> mixer_; // loaded by the first Initialize that finds it
    std::unique_ptr<Limiter> limiter_;
    bool initialized_ = false;
};

// The format of a sound as stored.
struct TWaveFormat {
    int SamplesPerSec = 0;
    int Channels = 0;
    int BitsPerSample = 0;
    size_t Samples = 0;
};

class TWaveCollectionItem {
public:
    explicit TWaveCollectionItem(TDXSound& sound);
    ~TWaveCollectionItem();
    TWaveCollectionItem(const TWaveCollectionItem&) = delete;
    TWaveCollectionItem& operator=(const TWaveCollectionItem&) = delete;

    std::string Name;

    // A RIFF/WAVE file in memory; the bytes must outlive the item. Raises
    // "Wave format not supported" for anything but a valid WAVE file.
    void LoadFromMemory(const void* data, size_t size);
    TWaveFormat Format() const { return format_; }

    // Plays the sound once; with `wait`, returns only when it has ended.
    void Play(bool wait);
    // How many times the game asked for this sound, played or not (no device).
    int PlayRequests() const { return playRequests_; }

    // The playable copy for the open device, made at the first play.
    void Restore();
    void ReleaseChunk();

private:
    TDXSound& sound_;
    const void* data_ = nullptr;
    size_t size_ = 0;
    TWaveFormat format_;
    struct Chunk; // the mixer's copy
    std::unique_ptr<Chunk> chunk_;
    int playRequests_ = 0;
};

class TDXWaveList {
public:
    // The device outlives the list.
    explicit TDXWaveList(TDXSound& sound)
        : sound_(sound)
    {
    }
    ~TDXWaveList() = default;
    TDXWaveList(const TDXWaveList&) = delete;
    TDXWaveList& operator=(const TDXWaveList&) = delete;

    // Raises "List index out of bounds (<index>)" for an index outside the list.
    TWaveCollectionItem& Items(int index);
    int Count() const { return int(items_.size()); }
    TWaveCollectionItem& Add();

private:
    TDXSound& sound_;
    std::deque<TWaveCollectionItem> items_;
};
