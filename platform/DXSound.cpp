// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DXSound.h"

#include "common/Exception.h"
#include "platform/EndSignals.h"
#include "platform/SdlInternal.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <type_traits>

namespace {
// Enough voices for any burst of the game's sounds; more are added only when all are busy.
constexpr int kFirstChannels = 16;
constexpr int kMaxChannels = 256;

// SDL_mixer, loaded when the sound device is opened rather than with the
// program: its decoders bring some 25 libraries (FluidSynth, GLib, JACK,
// PulseAudio, ...) whose loading held up every start by about 8 ms, and the
// game plays no sound before its first menu is up. The package depends on it.
struct Mixer {
    decltype(&Mix_OpenAudio) OpenAudio;
    decltype(&Mix_CloseAudio) CloseAudio;
    decltype(&Mix_AllocateChannels) AllocateChannels;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed;
    decltype(&Mix_Playing) Playing;
    decltype(&Mix_HaltChannel) HaltChannel;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW;
    decltype(&Mix_FreeChunk) FreeChunk;
};

// The library's functions, loaded at the first call; null when it cannot be
// loaded (the game is then silent, as without a device).
const Mixer* LoadMixer()
{
    static const Mixer* const loaded = []() -> const Mixer* {
        static Mixer mixer;
        void* library = SDL_LoadObject(BRELOVKA_MIXER_LIBRARY);
        if (!library) return nullptr;
        bool all = true;
        auto take = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(SDL_LoadFunction(library, name));
            all = all && function;
        };
        take(mixer.OpenAudio, "Mix_OpenAudio");
        take(mixer.CloseAudio, "Mix_CloseAudio");
        take(mixer.AllocateChannels, "Mix_AllocateChannels");
        take(mixer.PlayChannelTimed, "Mix_PlayChannelTimed");
        take(mixer.Playing, "Mix_Playing");
        take(mixer.HaltChannel, "Mix_HaltChannel");
        take(mixer.LoadWAV_RW, "Mix_LoadWAV_RW");
        take(mixer.FreeChunk, "Mix_FreeChunk");
        return all ? &mixer : nullptr;
    }();
    return loaded;
}

// The library while the device is open (TDXSound::Initialize has loaded it).
const Mixer& Mix() { return *LoadMixer(); }

// Plays a chunk once, on a free channel or a new one. Returns the channel, or -1.
int PlayChunk(Mix_Chunk* chunk)
{
    int channel = Mix().PlayChannelTimed(-1, chunk, 0, -1);
    if (channel < 0) {
        // Every voice is busy: add voices rather than drop the request.
        int count = Mix().AllocateChannels(-1);
        if (count < kMaxChannels) {
            Mix().AllocateChannels(std::min(kMaxChannels, count * 2));
            channel = Mix().PlayChannelTimed(-1, chunk, 0, -1);
        }
    }
    return channel;
}

// Waits until the channel has finished, looking again every 10 ms.
void WaitFor(int channel)
{
    if (channel < 0) return;
    const OutsideTheLoop wait;
    while (Mix().Playing(channel)) SDL_Delay(10);
}

} // namespace

struct TWaveCollectionItem::Chunk {
    explicit Chunk(Mix_Chunk* c)
        : c(c)
    {
    }
    ~Chunk() { Mix().FreeChunk(c); }
    Mix_Chunk* c;
};

TDXSound::~TDXSound() { Finalize(); }

void TDXSound::Initialize()
{
    if (initialized_ || !LoadMixer()) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    // Every sound is mono at 22050 Hz or less: mix at that rate, in mono.
    if (Mix().OpenAudio(22050, AUDIO_S16SYS, 1, 512) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix().AllocateChannels(kFirstChannels);
    initialized_ = true;
}

void TDXSound::Finalize()
{
    if (!initialized_) return;
    Mix().HaltChannel(-1);
    Mix().CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    initialized_ = false;
}

int TDXSound::PlayingCount() const { return initialized_ ? Mix().Playing(-1) : 0; }

TWaveCollectionItem::TWaveCollectionItem(TDXSound& sound)
    : sound_(sound)
{
}

TWaveCollectionItem::~TWaveCollectionItem() = default;

void TWaveCollectionItem::LoadFromMemory(const void* data, size_t size)
{
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(data, int(size)), 1, &spec, &buffer, &length))
        throw Exception("Wave format not supported");
    TWaveFormat format;
    format.SamplesPerSec = spec.freq;
    format.Channels = spec.channels;
    format.BitsPerSample = SDL_AUDIO_BITSIZE(spec.format);
    format.Samples = length / size_t(spec.channels * (format.BitsPerSample / 8));
    SDL_FreeWAV(buffer);
    ReleaseChunk();
    data_ = data;
    size_ = size;
    format_ = format;
}

void TWaveCollectionItem::Restore()
{
    ReleaseChunk();
    if (!sound_.Initialized() || !data_) return;
    if (Mix_Chunk* chunk = Mix().LoadWAV_RW(SDL_RWFromConstMem(data_, int(size_)), 1))
        chunk_ = std::make_unique<Chunk>(chunk);
}

void TWaveCollectionItem::ReleaseChunk() { chunk_.reset(); }

void TWaveCollectionItem::Play(bool wait)
{
    ++playRequests_;
    if (!sound_.Initialized()) return;
    if (!chunk_) Restore();
    if (!chunk_) return;
    int channel = PlayChunk(chunk_->c);
    if (wait) WaitFor(channel);
}

TWaveCollectionItem& TDXWaveList::Items(int index)
{
    if (index < 0 || index >= Count()) throw Exception("List index out of bounds (" + std::to_string(index) + ")");
    return items_[size_t(index)];
}

TWaveCollectionItem& TDXWaveList::Add() { return items_.emplace_back(sound_); }
