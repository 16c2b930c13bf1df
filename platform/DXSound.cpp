// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DXSound.h"

#include "common/Exception.h"
#include "common/Texts.h"
#include "platform/Forms.h"
#include "platform/MixerFunctions.h"
#include "platform/SdlInternal.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <type_traits>

// SDL_mixer, loaded when the sound device is opened rather than with the
// program: its decoders bring some 25 libraries (FluidSynth, GLib, JACK,
// PulseAudio, ...) whose loading held up every start by about 8 ms, and the
// game plays no sound before its first menu is up. The package depends on it.
struct TDXSound::Mixer {
#define BRELOVKA_MIXER_MEMBER(name) decltype(&Mix_##name) name;
    BRELOVKA_MIXER_FUNCTIONS(BRELOVKA_MIXER_MEMBER)
#undef BRELOVKA_MIXER_MEMBER
};

namespace {

// Enough voices for any burst of the game's sounds; more are added only when all are busy.
constexpr int kFirstChannels = 16;
constexpr int kMaxChannels = 256;

// Whether stderr has said that the game is silent for want of the mixer.
std::atomic<bool> saidNoMixer{false};

// The functions of the mixer library `name`; null when it cannot be loaded or
// lacks one, stderr saying why the first time in the process. The library
// stays loaded: the process may open the device again.
std::unique_ptr<TDXSound::Mixer> LoadMixer(const char* name)
{
    auto mixer = std::make_unique<TDXSound::Mixer>();
    bool all = true;
    auto take = [&](auto& function, const char* functionName) {
        if (!all) return;
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(MixerFunction(name, functionName));
        all = function != nullptr;
    };
#define BRELOVKA_TAKE_MIXER_FUNCTION(name) take(mixer->name, "Mix_" #name);
    BRELOVKA_MIXER_FUNCTIONS(BRELOVKA_TAKE_MIXER_FUNCTION)
#undef BRELOVKA_TAKE_MIXER_FUNCTION
    if (all) return mixer;
    if (!saidNoMixer.exchange(true))
        std::fprintf(stderr, "brelovka: %s\n", Filled(R_("no sound: %s"), {SDL_GetError()}).c_str());
    return nullptr;
}

// The loudest sample the mix lets through: just under full scale, so that
// the conversion for the device never clips.
constexpr float kCeiling = 0.9f;
// How far the limiter's gain climbs back towards 1 at each sample once the
// mix is quiet again: about 0.1 s to recover at 22050 Hz.
constexpr float kRelease = 1.0f / 2048.0f;

// The mix after every channel: the volume, then a limiter. The channels are
// summed in float, which SDL does not clip, so however many sounds play at
// once the limiter sees their true sum and brings it below the ceiling at
// once (its gain drops at the very sample that would exceed it), then lets
// the gain recover slowly, which keeps the sound from crackling. A sound
// alone stays below the ceiling and passes unchanged.
void PostMix(void* udata, Uint8* stream, int len)
{
    auto& limiter = *static_cast<TDXSound::Limiter*>(udata);
    const float volume = float(limiter.Volume.load()) / float(TDXSound::MaxVolume);
    float* samples = reinterpret_cast<float*>(stream);
    float gain = limiter.Gain;
    for (int n = 0; n < len / int(sizeof(float)); ++n) {
        const float sample = samples[n] * volume;
        gain = std::min(1.0f, gain + (1.0f - gain) * kRelease + 1e-6f);
        const float loudness = std::fabs(sample) * gain;
        if (loudness > kCeiling) gain *= kCeiling / loudness;
        samples[n] = sample * gain;
    }
    limiter.Gain = gain;
}

// Plays a chunk once, on a free channel or a new one. Returns the channel, or -1.
int PlayChunk(const TDXSound::Mixer& mix, Mix_Chunk* chunk)
{
    int channel = mix.PlayChannelTimed(-1, chunk, 0, -1);
    if (channel < 0) {
        // Every voice is busy: add voices rather than drop the request.
        int count = mix.AllocateChannels(-1);
        if (count < kMaxChannels) {
            mix.AllocateChannels(std::min(kMaxChannels, count * 2));
            channel = mix.PlayChannelTimed(-1, chunk, 0, -1);
        }
    }
    return channel;
}

// How long a waited sound may play on beyond its length before the wait ends
// without it (a device that has stopped taking samples).
constexpr uint64_t kLateMs = 250;

// The chunk's length as the device plays it.
uint64_t LengthMs(const TDXSound::Mixer& mix, const Mix_Chunk* chunk)
{
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (mix.QuerySpec(&frequency, &format, &channels) == 0 || frequency <= 0 || channels <= 0) return 0;
    const uint64_t frameBytes = uint64_t(SDL_AUDIO_BITSIZE(format) / 8) * uint64_t(channels);
    return frameBytes == 0 ? 0 : uint64_t(chunk->alen) / frameBytes * 1000 / uint64_t(frequency);
}

// Holds the loop until the channel has finished: until the mixer says so, or
// the sound's length and a little more have passed on the application's
// clock, so that a clock that does not wait (a test's) holds the game only
// for the sound's length of its own time.
void WaitFor(const TDXSound::Mixer& mix, int channel, const Mix_Chunk* chunk)
{
    if (channel < 0) return;
    TClock& clock = TApplication::HoldClock();
    const uint64_t end = clock.NowMs() + LengthMs(mix, chunk) + kLateMs;
    TApplication::Hold([&mix, channel, &clock, end] { return !mix.Playing(channel) || clock.NowMs() >= end; });
}

} // namespace

struct TWaveCollectionItem::Chunk {
    Chunk(const TDXSound::Mixer& mix, Mix_Chunk* c)
        : mix(mix),
          c(c)
    {
    }
    ~Chunk() { mix.FreeChunk(c); }
    const TDXSound::Mixer& mix;
    Mix_Chunk* c;
};

TDXSound::TDXSound()
    : TDXSound(BRELOVKA_MIXER_LIBRARY)
{
}

TDXSound::TDXSound(std::string mixerLibrary)
    : mixerLibrary_(std::move(mixerLibrary)),
      limiter_(std::make_unique<Limiter>())
{
}

void TDXSound::SetVolume(int volume) { limiter_->Volume = std::clamp(volume, 0, MaxVolume); }

int TDXSound::Volume() const { return limiter_->Volume.load(); }

TDXSound::~TDXSound() { Finalize(); }

void TDXSound::Initialize()
{
    if (initialized_) return;
    if (!mixer_) mixer_ = LoadMixer(mixerLibrary_.c_str());
    if (!mixer_) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    // Every sound is mono at 22050 Hz or less: mix at that rate, in mono, in
    // float, so that the sum of many sounds is not clipped before the limiter.
    if (mixer_->OpenAudio(22050, AUDIO_F32SYS, 1, 512) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    mixer_->AllocateChannels(kFirstChannels);
    limiter_->Gain = 1.0f;
    mixer_->SetPostMix(PostMix, limiter_.get());
    initialized_ = true;
}

void TDXSound::Finalize()
{
    if (!initialized_) return;
    mixer_->HaltChannel(-1);
    mixer_->SetPostMix(nullptr, nullptr);
    mixer_->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    initialized_ = false;
}

int TDXSound::PlayingCount() const { return initialized_ ? mixer_->Playing(-1) : 0; }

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
    if (Mix_Chunk* chunk = sound_.Mix().LoadWAV_RW(SDL_RWFromConstMem(data_, int(size_)), 1))
        chunk_ = std::make_unique<Chunk>(sound_.Mix(), chunk);
}

void TWaveCollectionItem::ReleaseChunk() { chunk_.reset(); }

void TWaveCollectionItem::Play(bool wait)
{
    ++playRequests_;
    if (!sound_.Initialized()) return;
    if (!chunk_) Restore();
    if (!chunk_) return;
    int channel = PlayChunk(sound_.Mix(), chunk_->c);
    if (wait) WaitFor(sound_.Mix(), channel, chunk_->c);
}

TWaveCollectionItem& TDXWaveList::Items(int index)
{
    if (index < 0 || index >= Count()) throw Exception("List index out of bounds (" + std::to_string(index) + ")");
    return items_[size_t(index)];
}

TWaveCollectionItem& TDXWaveList::Add() { return items_.emplace_back(sound_); }
