#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/core/Random.h"
#include "engine/core/Service.h"

namespace Engine {

class AudioClip;
class Runtime;

enum class AudioOutput {
    Device,  // the sound card through SDL's audio device; silent when there is none
    Silent,  // never opens a device (tests, headless runs)
    // As Device, but also opens SDL's drivers that make no sound (dummy, disk), so
    // tests can run the device without a sound card.
    MixerOnAnyDriver,
};

// Names one playback; 0 names none. Ids are never reused.
using VoiceId = std::uint64_t;

// What a voice belongs to, for the player's volume switches: music and everything else.
enum class AudioGroup { Sound = 0, Music = 1 };

// Plays clips through one Mixer. Whether a voice is still playing is decided by the
// runtime's unscaled time, not by the device, so a silent back end (no audio device, SDL's
// dummy driver, or AudioOutput::Silent) answers IsPlaying exactly as a real one does, and
// stepping the clock in a test ends a clip. The device is opened by the constructor and
// only for AudioOutput::Device or MixerOnAnyDriver: a silent service never initialises
// SDL's audio at all.
class AudioService final : public Service {
public:
    explicit AudioService(Runtime& runtime, AudioOutput output = AudioOutput::Device);
    explicit AudioService(AudioOutput output = AudioOutput::Device);  // the current runtime
    ~AudioService() override;
    AudioService(const AudioService&) = delete;
    AudioService& operator=(const AudioService&) = delete;

    bool IsSilent() const { return device_ == 0; }

    // Starts the clip from its beginning; a looping voice plays until stopped. An empty
    // clip starts nothing and answers 0. Volume is clamped to 0..1; a pitch of 2 plays an
    // octave up and lasts half as long.
    VoiceId Play(const AudioClip& clip, float volume = 1.0f, bool loop = false, float pitch = 1.0f,
                 AudioGroup group = AudioGroup::Sound);
    void Stop(VoiceId voice);
    void StopAll();
    bool IsPlaying(VoiceId voice) const;
    // Seconds from the voice's start to its end at the pitch it plays at (one pass of a
    // looping voice); 0 for a voice that has been dropped or never was.
    double Length(VoiceId voice) const;
    // The voice's own volume; what the mixer gets is that times its group's volume.
    void SetVolume(VoiceId voice, float volume);
    std::size_t PlayingCount() const;

    // Scales every voice of the group, those playing now and those started later
    // (clamped to 0..1; 0 mutes the group while its voices go on in silence).
    void SetGroupVolume(AudioGroup group, float volume);
    float GroupVolume(AudioGroup group) const { return groupVolumes_[static_cast<int>(group)]; }
    // Freezes the group's voices playing now where they are (silent, still playing, their
    // end put off for as long as the pause lasts) until resumed. Voices started meanwhile
    // play as usual: a paused game still clicks its buttons.
    void SetGroupPaused(AudioGroup group, bool paused);

    // Drops the voices whose clip has ended.
    void OnUpdate() override;

    // The mix of what plays now, as the sound card would get it next, advancing the
    // voices by `out.size()` samples at Synth::kSampleRate. For a silent service (tests
    // measure the mix this way); with a device open the device's own reads interleave.
    void RenderMix(std::span<float> out);
    const Mixer::Meters& MixMeters() const { return mixer_.GetMeters(); }
    void ResetMixMeters() { mixer_.ResetMeters(); }

    // Pitch variation for the sources: its own generator, so sound never shifts the
    // game's random sequence (seeded runs repeat with or without it).
    Random& PitchRandom() { return pitchRandom_; }

private:
    struct Voice {
        VoiceId id;
        double start;
        double length;
        bool loop;
        AudioGroup group;
        float volume;        // before the group's
        double pausedAt = -1;  // unscaled time of the pause; negative while not paused
    };
    // Holds the device's lock for as long as it lives (nothing without a device).
    class DeviceLock;

    void OpenDevice(bool acceptSilentDrivers);
    static void FillDevice(void* self, std::uint8_t* stream, int bytes);
    double Now() const;
    bool Ended(const Voice& voice) const;
    const Voice* Find(VoiceId id) const;
    void Drop(const Voice& voice);

    Runtime& runtime_;
    std::uint32_t device_ = 0;  // SDL's device id; 0 when silent
    bool subsystemOpen_ = false;
    std::vector<Voice> voices_;
    Mixer mixer_;
    std::vector<float> deviceBuffer_;
    Random pitchRandom_{0x50D5u};
    VoiceId nextId_ = 1;
    float groupVolumes_[2] = {1.0f, 1.0f};
};

}  // namespace Engine
