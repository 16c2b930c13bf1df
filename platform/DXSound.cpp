#include "platform/DXSound.h"

#include "common/Exception.h"
#include "platform/EndSignals.h"
#include "platform/SdlInternal.h"

#include <SDL_mixer.h>

#include <algorithm>

namespace {
// Enough voices for any burst of the game's sounds; more are added only when all are busy.
constexpr int kFirstChannels = 16;
constexpr int kMaxChannels = 256;

// Plays a chunk once, on a free channel or a new one. Returns the channel, or -1.
int PlayChunk(Mix_Chunk* chunk)
{
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0) {
        // Every voice is busy: add voices rather than drop the request.
        int count = Mix_AllocateChannels(-1);
        if (count < kMaxChannels) {
            Mix_AllocateChannels(std::min(kMaxChannels, count * 2));
            channel = Mix_PlayChannel(-1, chunk, 0);
        }
    }
    return channel;
}

// Waits until the channel has finished, looking again every 10 ms.
void WaitFor(int channel)
{
    if (channel < 0) return;
    const OutsideTheLoop wait;
    while (Mix_Playing(channel)) SDL_Delay(10);
}

} // namespace

struct TWaveCollectionItem::Chunk {
    explicit Chunk(Mix_Chunk* c)
        : c(c)
    {
    }
    ~Chunk() { Mix_FreeChunk(c); }
    Mix_Chunk* c;
};

TDXSound::~TDXSound() { Finalize(); }

void TDXSound::Initialize()
{
    if (initialized_) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    // Every sound is mono at 22050 Hz or less: mix at that rate, in mono.
    if (Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 512) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kFirstChannels);
    initialized_ = true;
}

void TDXSound::Finalize()
{
    if (!initialized_) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    initialized_ = false;
}

int TDXSound::PlayingCount() const { return initialized_ ? Mix_Playing(-1) : 0; }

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
    if (Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(data_, int(size_)), 1))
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
