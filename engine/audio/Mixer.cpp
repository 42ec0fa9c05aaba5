#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// The limiter lets go over about a fifth of a second: fast enough that the music comes
// back after an explosion, slow enough that the gain does not wobble with the waveform.
constexpr float kReleaseSeconds = 0.2f;

// Above the knee the ceiling bends the sample towards 1 without ever reaching it; the
// limiter normally keeps the sum under the knee, so this only rounds what slips through
// in the one sample the limiter needs to react.
constexpr float kKnee = Mixer::kCeiling;
constexpr float kRoom = 0.995f - kKnee;

float SoftCeiling(float x) {
    const float magnitude = std::abs(x);
    if (magnitude <= kKnee) return x;
    const float bent = kKnee + kRoom * std::tanh((magnitude - kKnee) / kRoom);
    return std::copysign(bent, x);
}

}  // namespace

Mixer::Mixer(int outputRate)
    : outputRate_(outputRate), releasePerSample_(1.0f - std::exp(-1.0f / (kReleaseSeconds * float(outputRate)))) {}

void Mixer::Add(std::uint64_t id, Samples samples, int sampleRate, VoiceSettings settings) {
    if (!samples || samples->empty()) return;
    if (voices_.size() >= kMaxVoices) {
        auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
        if (oldest == voices_.end()) return;
        voices_.erase(oldest);
    }
    const double pitch = std::clamp(double(settings.pitch), 0.05, 20.0);
    voices_.push_back(Voice{id, std::move(samples), 0.0, pitch * double(sampleRate) / double(outputRate_),
                            std::max(0.0f, settings.volume), settings.loop});
}

void Mixer::Remove(std::uint64_t id) {
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void Mixer::Clear() { voices_.clear(); }

void Mixer::SetVolume(std::uint64_t id, float volume) {
    for (Voice& voice : voices_)
        if (voice.id == id) voice.volume = std::max(0.0f, volume);
}

void Mixer::SetPaused(std::uint64_t id, bool paused) {
    for (Voice& voice : voices_)
        if (voice.id == id) voice.paused = paused;
}

float Mixer::Limit(float sample) {
    const float magnitude = std::abs(sample);
    gain_ += (1.0f - gain_) * releasePerSample_;
    // Instant attack: the gain drops at once to what keeps this sample at the ceiling.
    if (magnitude * gain_ > kCeiling) gain_ = kCeiling / magnitude;
    meters_.lowestGain = std::min(meters_.lowestGain, gain_);
    return SoftCeiling(sample * gain_);
}

void Mixer::Render(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    for (Voice& voice : voices_) {
        if (voice.paused) continue;
        const std::vector<std::int16_t>& source = *voice.samples;
        const double length = double(source.size());
        const float scale = voice.volume / 32768.0f;
        for (float& mixed : out) {
            if (voice.position >= length) {
                if (!voice.loop) break;
                voice.position = std::fmod(voice.position, length);
            }
            const std::size_t at = std::size_t(voice.position);
            const float fraction = float(voice.position - double(at));
            // The sample after the last is the first of the next loop, or silence.
            const std::size_t next = at + 1 < source.size() ? at + 1 : 0;
            const float after = at + 1 < source.size() || voice.loop ? float(source[next]) : 0.0f;
            mixed += scale * (float(source[at]) + (after - float(source[at])) * fraction);
            voice.position += voice.step;
        }
    }
    for (float& sample : out) {
        sample *= masterVolume;
        meters_.inputPeak = std::max(meters_.inputPeak, std::abs(sample));
        sample = Limit(sample);
        meters_.outputPeak = std::max(meters_.outputPeak, std::abs(sample));
    }
}

}  // namespace Engine
