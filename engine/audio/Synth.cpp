#include "engine/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace Engine::Synth {
namespace {

using Buffer = std::vector<float>;
constexpr float kRate = float(kSampleRate);
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Fixed-seed noise so every run produces the same sound.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return float(state_) / float(UINT32_MAX) * 2.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

std::size_t Samples(float seconds) { return std::size_t(std::lround(seconds * kRate)); }

float NoteHz(int midi) { return 440.0f * std::pow(2.0f, float(midi - 69) / 12.0f); }

// A short fade at both ends keeps notes from clicking.
float Edges(std::size_t i, std::size_t count, float fadeSeconds = 0.004f) {
    const float fade = std::max(1.0f, fadeSeconds * kRate);
    const float in = std::min(1.0f, float(i) / fade);
    const float out = std::min(1.0f, float(count - i) / fade);
    return std::min(in, out);
}

enum class Wave { Sine, Triangle, Square };

float Oscillator(Wave wave, float phase) {  // phase in cycles
    const float p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine: return std::sin(kTwoPi * p);
        case Wave::Triangle: return 4.0f * std::abs(p - 0.5f) - 1.0f;
        case Wave::Square: return p < 0.5f ? 0.6f : -0.6f;
    }
    return 0;
}

// A note's decay (`decay` seconds to fall by e) and its faded edges, sample by sample.
// The music plays a few note lengths dozens of times; working their exponentials out
// once per length instead of once per note made synthesising it several times cheaper.
// The two factors stay apart so that each sample is multiplied in the same order as when
// they were worked out inline, to the same bits.
struct Envelope {
    std::vector<float> decay;
    std::vector<float> edges;

    Envelope(float seconds, float decaySeconds) {
        const std::size_t count = Samples(seconds);
        decay.resize(count);
        edges.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const float t = float(i) / kRate;
            decay[i] = std::exp(-t / decaySeconds);
            edges[i] = Edges(i, count);
        }
    }
};

void AddNote(Buffer& out, std::size_t start, const Envelope& envelope, float hz, Wave wave, float gain) {
    const std::size_t count = envelope.decay.size();
    for (std::size_t i = 0; i < count && start + i < out.size(); ++i) {
        const float t = float(i) / kRate;
        out[start + i] += gain * Oscillator(wave, hz * t) * envelope.decay[i] * envelope.edges[i];
    }
}

// A note played once: the same factors worked out in place, with nothing to allocate.
void AddNote(Buffer& out, std::size_t start, float seconds, float hz, Wave wave, float gain, float decay) {
    const std::size_t count = Samples(seconds);
    for (std::size_t i = 0; i < count && start + i < out.size(); ++i) {
        const float t = float(i) / kRate;
        out[start + i] += gain * Oscillator(wave, hz * t) * std::exp(-t / decay) * Edges(i, count);
    }
}

Buffer Throw() {  // a whoosh: noise through a low-pass that opens and closes
    Buffer out(Samples(0.28f));
    Noise noise(0x7151u);
    float low = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float x = float(i) / float(out.size());
        const float swell = std::sin(std::numbers::pi_v<float> * x);
        const float cutoff = 0.02f + 0.25f * swell;
        low += cutoff * (noise.Next() - low);
        out[i] = low * swell * swell;
    }
    return out;
}

Buffer Hit() {  // a pop: a sine dropping in pitch over a click
    Buffer out(Samples(0.14f));
    Noise noise(0x4177u);
    float phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / kRate;
        const float hz = 80.0f + 260.0f * std::exp(-t / 0.025f);
        phase += hz / kRate;
        const float click = t < 0.006f ? noise.Next() * (1.0f - t / 0.006f) : 0.0f;
        out[i] = (std::sin(kTwoPi * phase) * std::exp(-t / 0.04f) + 0.4f * click) * Edges(i, out.size(), 0.001f);
    }
    return out;
}

Buffer Coin() {  // two bright notes, the second a fourth above
    Buffer out(Samples(0.36f));
    AddNote(out, 0, 0.08f, NoteHz(83), Wave::Square, 0.8f, 0.2f);
    AddNote(out, Samples(0.07f), 0.29f, NoteHz(88), Wave::Square, 0.8f, 0.09f);
    return out;
}

Buffer Glass() {  // inharmonic partials ringing over a noisy crack
    Buffer out(Samples(0.7f));
    constexpr std::array<float, 5> partials{2093.0f, 3387.0f, 4921.0f, 6411.0f, 7920.0f};
    for (std::size_t k = 0; k < partials.size(); ++k)
        AddNote(out, Samples(0.002f * float(k)), 0.69f, partials[k], Wave::Sine, 0.5f / float(k + 1) + 0.15f,
                0.18f / (1.0f + 0.4f * float(k)));
    Noise noise(0x6145u);
    float previous = 0;
    for (std::size_t i = 0; i < Samples(0.05f); ++i) {
        const float n = noise.Next();
        out[i] += 0.7f * (n - previous) * (1.0f - float(i) / float(Samples(0.05f)));  // high-passed
        previous = n;
    }
    return out;
}

Buffer Explosion() {  // low rumbling noise with a thump
    Buffer out(Samples(1.1f));
    Noise noise(0xB00Au);
    float low = 0, lower = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / kRate;
        low += 0.08f * (noise.Next() - low);
        lower += 0.3f * (low - lower);
        const float thump = std::sin(kTwoPi * (45.0f * t + 30.0f * (1.0f - std::exp(-t / 0.05f)) * 0.05f));
        out[i] = (3.0f * lower * std::exp(-t / 0.35f) + 0.8f * thump * std::exp(-t / 0.12f)) * Edges(i, out.size());
    }
    return out;
}

Buffer Win() {  // a rising major arpeggio ending on a held octave
    constexpr std::array<int, 4> notes{72, 76, 79, 84};
    Buffer out(Samples(0.12f * 3 + 0.5f));
    for (std::size_t k = 0; k < notes.size(); ++k) {
        const bool last = k + 1 == notes.size();
        const float seconds = last ? 0.5f : 0.14f;
        AddNote(out, Samples(0.12f * float(k)), seconds, NoteHz(notes[k]), Wave::Square, 0.5f, last ? 0.25f : 0.1f);
        AddNote(out, Samples(0.12f * float(k)), seconds, NoteHz(notes[k] - 12), Wave::Triangle, 0.4f, 0.2f);
    }
    return out;
}

Buffer Lose() {  // falling semitones, the last one sliding down
    constexpr std::array<int, 4> notes{67, 66, 65, 64};
    const float step = 0.24f;
    Buffer out(Samples(step * 3 + 0.6f));
    for (std::size_t k = 0; k + 1 < notes.size(); ++k)
        AddNote(out, Samples(step * float(k)), step, NoteHz(notes[k]), Wave::Triangle, 0.7f, 0.3f);
    const std::size_t start = Samples(step * 3);
    const std::size_t count = out.size() - start;
    float phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = float(i) / kRate;
        phase += NoteHz(notes.back()) * (1.0f - 0.12f * t / 0.6f) / kRate;
        out[start + i] += 0.7f * Oscillator(Wave::Triangle, phase) * Edges(i, count, 0.02f);
    }
    return out;
}

// Four chords of four beats each (C, A minor, F, G): a bass note per beat, an arpeggio
// on eighths, a kick on beats one and three and a hi-hat between beats.
Buffer Music() {
    Buffer out(kSamplesPerMusicBeat * kMusicBeats);
    const float beat = 60.0f / float(kMusicBeatsPerMinute);
    constexpr std::array<std::array<int, 3>, 4> chords{{{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}};
    const Envelope bass(beat * 0.9f, 0.4f);
    const Envelope arpeggio(beat * 0.45f, 0.12f);
    // Every kick is the same sweep, and every hi-hat fades the same way.
    Buffer kick(Samples(0.15f));
    float kickPhase = 0;
    for (std::size_t i = 0; i < kick.size(); ++i) {
        const float t = float(i) / kRate;
        kickPhase += (50.0f + 100.0f * std::exp(-t / 0.03f)) / kRate;
        kick[i] = 0.6f * std::sin(kTwoPi * kickPhase) * std::exp(-t / 0.06f) * Edges(i, kick.size());
    }
    Buffer hatFade(Samples(0.04f));
    for (std::size_t i = 0; i < hatFade.size(); ++i) hatFade[i] = std::exp(-float(i) / kRate / 0.01f);
    Noise noise(0x3A51u);
    for (int b = 0; b < kMusicBeats; ++b) {
        const auto& chord = chords[std::size_t(b / 4) % chords.size()];
        const std::size_t at = std::size_t(b) * kSamplesPerMusicBeat;
        AddNote(out, at, bass, NoteHz(chord[0] - 24), Wave::Triangle, 0.5f);
        for (int e = 0; e < 2; ++e) {
            const int note = chord[std::size_t((b * 2 + e) % 3)] + 12;
            AddNote(out, at + std::size_t(e) * kSamplesPerMusicBeat / 2, arpeggio, NoteHz(note), Wave::Square, 0.18f);
        }
        if (b % 2 == 0)  // kick: a fast downward sweep
            for (std::size_t i = 0; i < kick.size(); ++i) out[at + i] += kick[i];
        const std::size_t hat = at + kSamplesPerMusicBeat / 2;
        float previous = 0;
        for (std::size_t i = 0; i < hatFade.size(); ++i) {
            const float n = noise.Next();
            out[hat + i] += 0.15f * (n - previous) * hatFade[i];
            previous = n;
        }
    }
    return out;
}

Buffer Leap() {  // the attacker springs: a rising growl under a whoosh that opens up
    Buffer out(Samples(0.5f));
    Noise noise(0x1EA9u);
    float low = 0, phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / kRate;
        const float x = t / 0.5f;
        const float hz = 90.0f + 160.0f * x * x + 6.0f * std::sin(kTwoPi * 28.0f * t);  // a rough, rising voice
        phase += hz / kRate;
        const float saw = 2.0f * (phase - std::floor(phase)) - 1.0f;
        low += (0.03f + 0.3f * x) * (noise.Next() - low);
        const float swell = std::min(1.0f, t / 0.06f) * std::exp(-std::max(0.0f, t - 0.3f) / 0.07f);
        out[i] = (0.55f * saw + 0.9f * low) * swell * Edges(i, out.size());
    }
    // Softens the saw's buzz.
    float smooth = 0;
    for (float& v : out) v = smooth += 0.35f * (v - smooth);
    return out;
}

Buffer KnockOut() {  // a cartoon bonk: a hollow block struck, over a body's thud
    Buffer out(Samples(0.32f));
    Noise noise(0xB07Cu);
    float phase = 0, thud = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / kRate;
        const float hz = 320.0f + 380.0f * std::exp(-t / 0.03f);
        phase += hz / kRate;
        const float block = std::sin(kTwoPi * phase) + 0.35f * std::sin(kTwoPi * phase * 2.7f);
        thud += (55.0f + 60.0f * std::exp(-t / 0.02f)) / kRate;
        const float click = t < 0.004f ? noise.Next() * (1.0f - t / 0.004f) : 0.0f;
        out[i] = (0.7f * block * std::exp(-t / 0.07f) + 0.8f * std::sin(kTwoPi * thud) * std::exp(-t / 0.09f) + 0.5f * click) *
                 Edges(i, out.size(), 0.001f);
    }
    return out;
}

Buffer Click() {  // a button: a short, soft tick with a hint of pitch
    Buffer out(Samples(0.07f));
    Noise noise(0xC11Cu);
    float previous = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / kRate;
        const float n = noise.Next();
        out[i] = (0.8f * std::sin(kTwoPi * 1400.0f * t) * std::exp(-t / 0.012f) + 0.4f * (n - previous) * std::exp(-t / 0.003f)) *
                 Edges(i, out.size(), 0.001f);
        previous = n;
    }
    return out;
}

// std::lround for the range of a scaled sample (well inside a long), without a library
// call per sample: x less its truncation is exact in float, so the halves are found exactly.
long RoundHalfAway(float x) {
    const long whole = long(x);
    const float rest = x - float(whole);
    return rest >= 0.5f ? whole + 1 : rest <= -0.5f ? whole - 1 : whole;
}

std::vector<std::int16_t> ToPcm(const Buffer& in) {
    float peak = 0;
    for (float v : in) peak = std::max(peak, std::abs(v));
    const float scale = peak > 0 ? 0.8f * 32767.0f / peak : 0.0f;
    std::vector<std::int16_t> out(in.size());
    std::transform(in.begin(), in.end(), out.begin(), [scale](float v) {
        return std::int16_t(std::clamp(RoundHalfAway(v * scale), -32767L, 32767L));
    });
    return out;
}

constexpr std::array<std::string_view, 11> kNames{"throw", "hit",  "coin",  "glass",    "explosion", "win",
                                                  "lose",  "music", "leap", "knockout", "click"};
constexpr std::array<Buffer (*)(), 11> kMakers{Throw, Hit, Coin, Glass, Explosion, Win, Lose, Music, Leap, KnockOut, Click};

}  // namespace

std::span<const std::string_view> SoundNames() { return kNames; }

std::optional<std::vector<std::int16_t>> Generate(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return ToPcm(kMakers[i]());
    return std::nullopt;
}

}  // namespace Engine::Synth
