#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Service.h"

struct Mix_Chunk;

namespace Engine {

class AudioClip;
class Runtime;

enum class AudioOutput {
    Device,  // the sound card through SDL2_mixer; silent when there is none
    Silent,  // never opens a device (tests, headless runs)
    // As Device, but also mixes on SDL's drivers that make no sound (dummy, disk), so
    // tests can run the mixer without a sound card.
    MixerOnAnyDriver,
};

// Names one playback; 0 names none. Ids are never reused.
using VoiceId = std::uint64_t;

// Plays clips. Whether a voice is still playing is decided by the runtime's unscaled
// time, not by the device, so a silent back end (no audio device, SDL's dummy driver,
// or AudioOutput::Silent) answers IsPlaying exactly as a real one does, and stepping the
// clock in a test ends a clip.
class AudioService final : public Service {
public:
    explicit AudioService(Runtime& runtime, AudioOutput output = AudioOutput::Device);
    explicit AudioService(AudioOutput output = AudioOutput::Device);  // the current runtime
    ~AudioService() override;
    AudioService(const AudioService&) = delete;
    AudioService& operator=(const AudioService&) = delete;

    bool IsSilent() const { return !deviceOpen_; }

    // Starts the clip from its beginning; a looping voice plays until stopped. An empty
    // clip starts nothing and answers 0. Volume is clamped to 0..1.
    VoiceId Play(const AudioClip& clip, float volume = 1.0f, bool loop = false);
    void Stop(VoiceId voice);
    void StopAll();
    bool IsPlaying(VoiceId voice) const;
    void SetVolume(VoiceId voice, float volume);
    std::size_t PlayingCount() const;

    // Drops the voices whose clip has ended.
    void OnUpdate() override;

private:
    struct Voice {
        VoiceId id;
        double start;
        double length;
        bool loop;
        int channel;  // -1 when silent
        Mix_Chunk* chunk;
    };
    struct ChunkFree {
        void operator()(Mix_Chunk* chunk) const;
    };
    using ChunkKey = std::pair<std::uint32_t, std::uint32_t>;

    void OpenDevice(bool acceptSilentDrivers);
    double Now() const;
    bool Ended(const Voice& voice) const;
    const Voice* Find(VoiceId id) const;
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    void Halt(const Voice& voice);

    Runtime& runtime_;
    bool deviceOpen_ = false;
    bool subsystemOpen_ = false;
    std::vector<Voice> voices_;
    std::map<ChunkKey, std::unique_ptr<Mix_Chunk, ChunkFree>> chunks_;
    VoiceId nextId_ = 1;
};

}  // namespace Engine
