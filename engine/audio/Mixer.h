#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Engine {

// Sums the playing voices into one mono stream at the output rate, and guards the sum so
// the stream never leaves full scale: the master bus rides a peak limiter (instant attack,
// slow release) and a soft ceiling under it. The same code feeds the sound card and the
// tests, which render a mix without one and measure it.
//
// The mixer knows nothing of time: a voice advances only as much as is rendered. It is
// not thread-safe; the audio service locks the device around every change.
class Mixer {
public:
    using Samples = std::shared_ptr<const std::vector<std::int16_t>>;

    struct VoiceSettings {
        float volume = 1.0f;
        // Playback speed: 2 plays an octave up in half the time.
        float pitch = 1.0f;
        bool loop = false;
    };

    // What the master bus did over everything rendered since the last ResetMeters.
    struct Meters {
        float inputPeak = 0.0f;   // the plain sum of the voices, after the master volume
        float outputPeak = 0.0f;  // what left the mixer
        float lowestGain = 1.0f;  // the limiter's deepest cut (1 = it never acted)
    };

    // The sum may reach this before the limiter leans on it (about -1 dB).
    static constexpr float kCeiling = 0.89f;
    // The most voices that sound at once; a new one beyond this replaces the oldest
    // voice that does not loop (music keeps playing under a storm of effects).
    static constexpr std::size_t kMaxVoices = 24;

    explicit Mixer(int outputRate);

    int OutputRate() const { return outputRate_; }

    // `sampleRate` is the clip's own rate; the voice is resampled to the output rate.
    void Add(std::uint64_t id, Samples samples, int sampleRate, VoiceSettings settings);
    void Remove(std::uint64_t id);
    void Clear();
    void SetVolume(std::uint64_t id, float volume);
    // A paused voice is silent and keeps its place until resumed.
    void SetPaused(std::uint64_t id, bool paused);
    std::size_t VoiceCount() const { return voices_.size(); }

    float masterVolume = 1.0f;

    // Writes the next `out.size()` samples of the mix and advances every voice by them.
    // A voice that ran out stays silent until removed.
    void Render(std::span<float> out);

    const Meters& GetMeters() const { return meters_; }
    void ResetMeters() { meters_ = Meters{}; }

private:
    struct Voice {
        std::uint64_t id;
        Samples samples;
        double position;  // in source samples
        double step;      // source samples per output sample
        float volume;
        bool loop;
        bool paused = false;
    };

    float Limit(float sample);

    int outputRate_;
    std::vector<Voice> voices_;
    float gain_ = 1.0f;
    float releasePerSample_;
    Meters meters_;
};

}  // namespace Engine
