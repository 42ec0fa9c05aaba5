#include "engine/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>

namespace Engine::Synth {
namespace {

using Buffer = std::vector<float>;
constexpr float kRate = float(kSampleRate);
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Fixed-seed noise so every run produces the same sound.
class Noise {
public:
    // The seed must not be zero: the xorshift steps map zero to zero, so Next would return -1 for
    // ever.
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

// Rounds to the nearest sample, so 0.07 s gives 3087. Times rounded one by one can add up to a
// sample more than their rounded sum, which AddNote absorbs by stopping at the end of the buffer.
std::size_t Samples(float seconds) { return std::size_t(std::lround(seconds * kRate)); }

// Equal temperament around note 69 at 440 Hz: twelve steps double the frequency, so 81 is 880 Hz
// and 57 is 220 Hz.
float NoteHz(int midi) { return 440.0f * std::pow(2.0f, float(midi - 69) / 12.0f); }

// A short fade at both ends keeps notes from clicking.
float Edges(std::size_t i, std::size_t count, float fadeSeconds = 0.004f) {
    // The default 0.004 s is about 176 samples. The floor of one sample keeps a zero fade from
    // dividing by zero.
    const float fade = std::max(1.0f, fadeSeconds * kRate);
    const float in = std::min(1.0f, float(i) / fade);
    const float out = std::min(1.0f, float(count - i) / fade);
    // The smaller ramp wins, so a sound shorter than two fades still rises and falls without a
    // jump. Sample 0 is exactly 0.
    return std::min(in, out);
}

enum class Wave { Sine, Triangle, Square };

float Oscillator(Wave wave, float phase) {  // phase in cycles
    // Keeps only the fraction, so callers may pass a phase that grows without wrapping.
    const float p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine: return std::sin(kTwoPi * p);
        // Runs from 1 at p = 0 through 0 at 0.25 down to -1 at 0.5, then back up.
        case Wave::Triangle: return 4.0f * std::abs(p - 0.5f) - 1.0f;
        // At a height of 0.6 the mean power is 0.36, near the triangle's 0.33; a full-height
        // square would have 1.
        case Wave::Square: return p < 0.5f ? 0.6f : -0.6f;
    }
    return 0;
}

// A note of one waveform, decaying by e every `decay` seconds.
void AddNote(Buffer& out, std::size_t start, float seconds, float hz, Wave wave, float gain, float decay) {
    const std::size_t count = Samples(seconds);
    // Stops at the end of the buffer. The fade is still worked out from the full count, so a note
    // cut here loses its fade-out.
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
        // The swell drives both filter and loudness: the coefficient climbs from 0.02 to 0.27 in
        // the middle and falls back. The squared swell is about zero at both ends, so this sound
        // needs no Edges.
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
        // The pitch falls from 340 towards 80 Hz, so the phase is summed sample by sample; sin(hz
        // * t) with a changing hz would not sound at hz.
        phase += hz / kRate;
        const float click = t < 0.006f ? noise.Next() * (1.0f - t / 0.006f) : 0.0f;
        out[i] = (std::sin(kTwoPi * phase) * std::exp(-t / 0.04f) + 0.4f * click) * Edges(i, out.size(), 0.001f);
    }
    return out;
}

Buffer Coin() {  // two bright notes, the second a fourth above
    Buffer out(Samples(0.36f));
    AddNote(out, 0, 0.08f, NoteHz(83), Wave::Square, 0.8f, 0.2f);
    // Starts 0.01 s before the first note ends, and 0.07 + 0.29 s fills the 0.36 s buffer exactly.
    AddNote(out, Samples(0.07f), 0.29f, NoteHz(88), Wave::Square, 0.8f, 0.09f);
    return out;
}

Buffer Glass() {  // inharmonic partials ringing over a noisy crack
    Buffer out(Samples(0.7f));
    constexpr std::array<float, 5> partials{2093.0f, 3387.0f, 4921.0f, 6411.0f, 7920.0f};
    // Each higher partial starts 2 ms later, is quieter and dies sooner: the first has gain 0.65
    // and decay 0.18 s, the fifth 0.25 and about 0.07 s.
    for (std::size_t k = 0; k < partials.size(); ++k)
        AddNote(out, Samples(0.002f * float(k)), 0.69f, partials[k], Wave::Sine, 0.5f / float(k + 1) + 0.15f,
                0.18f / (1.0f + 0.4f * float(k)));
    Noise noise(0x6145u);
    float previous = 0;
    for (std::size_t i = 0; i < Samples(0.05f); ++i) {
        const float n = noise.Next();
        // Added over the partials already in the buffer. Neighbouring noise samples are
        // subtracted, which cancels slow changes and leaves the hiss.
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
        // A second low-pass over the first removes more of the hiss; the factor 3 below raises the
        // weak signal that is left.
        lower += 0.3f * (low - lower);
        // The closed form of a falling pitch: the slope of the bracket is 45 + 30 * exp(-t /
        // 0.05), so the thump drops from 75 to 45 Hz. The trailing 0.05 comes from integrating
        // that exponential.
        const float thump = std::sin(kTwoPi * (45.0f * t + 30.0f * (1.0f - std::exp(-t / 0.05f)) * 0.05f));
        out[i] = (3.0f * lower * std::exp(-t / 0.35f) + 0.8f * thump * std::exp(-t / 0.12f)) * Edges(i, out.size());
    }
    return out;
}

// ---- Instruments. Each one's loudness follows the shape of a real one: struck and
// plucked notes jump to full and die away, bowed and blown ones swell in, hold and let go.
// Decays are worked out by multiplying by a constant each sample (no exponential per
// sample), which is what keeps a minute of music cheap to make.

float DecayPerSample(float seconds) { return std::exp(-1.0f / (std::max(seconds, 1e-4f) * kRate)); }

// A sine made by turning a point round a circle a fixed angle each sample: one multiply
// and add a sample instead of a library call. Kept in double, it holds its amplitude over
// any note this game plays.
class Sine {
public:
    explicit Sine(float hz) : step_(2.0 * std::sin(std::numbers::pi * double(hz) / double(kRate))) {}
    float Next() {
        const float value = float(y_);
        x_ -= step_ * y_;
        y_ += step_ * x_;
        return value;
    }

private:
    double step_;
    double x_ = 1.0, y_ = 0.0;
};

// The short fade in and out that keeps a note from clicking, as Edges but with the
// division worked out once per note.
class Fade {
public:
    Fade(std::size_t count, float seconds) : count_(float(count)), step_(1.0f / std::max(1.0f, seconds * kRate)) {}
    float At(std::size_t i) const { return std::min(1.0f, std::min(float(i), count_ - float(i)) * step_); }

private:
    float count_;
    float step_;
};

// A plucked string (a delay line of one period of noise, averaged on each pass): the
// strike is bright and the tone mellows and fades as it rings, as a guitar's or harp's.
void AddPluck(Buffer& out, std::size_t start, float seconds, float hz, float gain, std::uint32_t seed,
              float brightness = 0.5f) {
    const std::size_t period = std::max<std::size_t>(2, std::size_t(std::lround(kRate / hz)));
    std::vector<float> line(period);
    Noise noise(seed);
    float smooth = 0;
    for (float& v : line) v = smooth += brightness * (noise.Next() - smooth);  // a softer pick
    const std::size_t count = Samples(seconds);
    // The loss per pass sets how long it rings; a lower string rings longer.
    const float keep = 0.996f;
    std::size_t at = 0;
    const Fade fade(count, 0.006f);
    for (std::size_t i = 0; i < count && start + i < out.size(); ++i) {
        const std::size_t next = at + 1 == period ? 0 : at + 1;
        const float value = line[at];
        line[at] = keep * 0.5f * (value + line[next]);
        at = next;
        out[start + i] += gain * value * fade.At(i);
    }
}

// A mallet on a wooden bar: a sine with the bar's fourth partial, both dying quickly, the
// overtone faster.
void AddMallet(Buffer& out, std::size_t start, float seconds, float hz, float gain, float ring = 0.35f) {
    const std::size_t count = Samples(seconds);
    const float k1 = DecayPerSample(ring), k2 = DecayPerSample(ring * 0.18f);
    float e1 = 1, e2 = 1;
    Sine low(hz), high(hz * 3.93f);
    const Fade fade(count, 0.002f);
    for (std::size_t i = 0; i < count && start + i < out.size(); ++i) {
        const float v = low.Next() * e1 + 0.3f * high.Next() * e2;
        out[start + i] += gain * v * fade.At(i);
        e1 *= k1;
        e2 *= k2;
    }
}

// A bell: its fundamental and the inharmonic partial that makes it a bell, the higher
// one dying faster.
void AddBell(Buffer& out, std::size_t start, float seconds, float hz, float gain) {
    constexpr std::array<float, 2> ratios{1.0f, 2.76f};
    constexpr std::array<float, 2> levels{1.0f, 0.45f};
    const std::size_t count = Samples(seconds);
    const Fade fade(count, 0.002f);
    for (std::size_t k = 0; k < ratios.size(); ++k) {
        const float step = DecayPerSample(seconds * 0.45f / (1.0f + float(k)));
        float e = levels[k];
        Sine partial(hz * ratios[k]);
        for (std::size_t i = 0; i < count && start + i < out.size(); ++i) {
            out[start + i] += gain * e * partial.Next() * fade.At(i);
            e *= step;
        }
    }
}

// Attack, decay to a sustain level, hold until `held` seconds, then release: an organ's,
// a string section's, a horn's loudness.
struct Adsr {
    float attack, decay, sustain, release;
};

// An Adsr stepped sample by sample: a linear rise to full, an exponential settle on the
// sustain level while held, and an exponential fall once released.
class Envelope {
public:
    Envelope(Adsr env, float held)
        : heldCount_(Samples(held)),
          sustain_(env.sustain),
          attackStep_(1.0f / std::max(1.0f, env.attack * kRate)),
          decayStep_(DecayPerSample(env.decay)),
          releaseStep_(DecayPerSample(env.release / 4.0f)) {}

    // The level at sample `i`; called once for each sample in order.
    float Next(std::size_t i) {
        if (i >= heldCount_) {
            level_ *= releaseStep_;
        } else if (attacking_) {
            level_ += attackStep_;
            if (level_ >= 1.0f) level_ = 1.0f, attacking_ = false;
        } else {
            level_ = sustain_ + (level_ - sustain_) * decayStep_;
        }
        return level_;
    }

private:
    std::size_t heldCount_;
    float sustain_, attackStep_, decayStep_, releaseStep_;
    float level_ = 0;
    bool attacking_ = true;
};

// Two slightly detuned saws through a low-pass that opens with the envelope: a soft pad
// with a long swell, or with a fast attack and a bright filter, a brass section.
void AddSaws(Buffer& out, std::size_t start, float held, float hz, float gain, Adsr env, float cutoff, float openBy,
             float vibrato = 0.0f) {
    const std::size_t count = Samples(held + env.release);
    Envelope envelope(env, held);
    float p1 = 0, p2 = 0.37f, low = 0, lower = 0;
    const float step1 = hz * 1.0035f / kRate, step2 = hz * 0.9965f / kRate;
    const Fade fade(count, 0.003f);
    for (std::size_t i = 0; i < count && start + i < out.size(); ++i) {
        const float level = envelope.Next(i);
        const float t = float(i) / kRate;
        const float wobble = vibrato > 0.0f ? 1.0f + vibrato * std::sin(kTwoPi * 5.5f * t) * std::min(1.0f, t / 0.3f) : 1.0f;
        p1 += step1 * wobble;
        p2 += step2 * wobble;
        if (p1 >= 1.0f) p1 -= 1.0f;
        if (p2 >= 1.0f) p2 -= 1.0f;
        const float saws = (2.0f * p1 - 1.0f) + (2.0f * p2 - 1.0f);
        // A two-pole low-pass whose corner follows the loudness, as a horn brightens when blown harder.
        const float corner = std::min(0.9f, cutoff + openBy * level);
        low += corner * (saws - low);
        lower += corner * (low - lower);
        out[start + i] += gain * level * lower * fade.At(i);
    }
}

// A string pad: the chord's notes as saws summed ahead of one low-pass, so a held chord
// costs one filter, not one a note.
void AddPad(Buffer& out, std::size_t start, float held, std::array<float, 3> hz, float gain, Adsr env, float cutoff,
            float openBy) {
    const std::size_t count = Samples(held + env.release);
    Envelope envelope(env, held);
    // One saw a note, each a little off the true pitch the other way from its neighbour: the
    // chord beats gently against itself, as a section of strings does.
    std::array<float, 3> phase{0.0f, 0.37f, 0.71f}, step{};
    for (std::size_t k = 0; k < 3; ++k) step[k] = hz[k] * (k % 2 ? 0.9965f : 1.0035f) / kRate;
    float low = 0, lower = 0;
    const Fade fade(count, 0.003f);
    for (std::size_t i = 0; i < count && start + i < out.size(); ++i) {
        const float level = envelope.Next(i);
        float saws = 0;
        for (std::size_t k = 0; k < phase.size(); ++k) {
            phase[k] += step[k];
            if (phase[k] >= 1.0f) phase[k] -= 1.0f;
            saws += 2.0f * phase[k] - 1.0f;
        }
        const float corner = std::min(0.9f, cutoff + openBy * level);
        low += corner * (saws - low);
        lower += corner * (low - lower);
        out[start + i] += gain * level * lower * fade.At(i);
    }
}

// A round electric bass: a sine with a little of its octave, plucked (quick attack, a
// fall to a held level) and let go before the next note.
void AddBass(Buffer& out, std::size_t start, float seconds, float hz, float gain) {
    const std::size_t count = Samples(seconds);
    const float fall = DecayPerSample(0.25f);
    float level = 1;
    Sine root(hz), octave(2.0f * hz);
    const Fade fade(count, 0.01f);
    for (std::size_t i = 0; i < count && start + i < out.size(); ++i) {
        const float v = root.Next() + 0.25f * octave.Next();
        out[start + i] += gain * (0.55f + 0.45f * level) * v * fade.At(i);
        level *= fall;
    }
}

// ---- Drums.

// Every hit of one drum is the same sound: each is made once per track and added where
// it plays.
struct Drums {
    Buffer kick, snare, hat, tick;

    Drums() : kick(Samples(0.16f)), snare(Samples(0.18f)), hat(Samples(0.04f)), tick(Samples(0.02f)) {
        float phase = 0, level = 1;
        const float kickFall = DecayPerSample(0.06f);
        for (std::size_t i = 0; i < kick.size(); ++i) {
            const float t = float(i) / kRate;
            phase += (48.0f + 110.0f * std::exp(-t / 0.03f)) / kRate;
            kick[i] = std::sin(kTwoPi * phase) * level * Edges(i, kick.size(), 0.001f);
            level *= kickFall;
        }
        Noise noise(0x5A4Eu);
        float rattleLevel = 1, tone = 1, previous = 0;
        const float fall = DecayPerSample(0.05f), toneFall = DecayPerSample(0.03f);
        for (std::size_t i = 0; i < snare.size(); ++i) {
            const float t = float(i) / kRate;
            const float n = noise.Next();
            const float rattle = n - 0.6f * previous;  // the wires: noise tilted towards the top
            previous = n;
            snare[i] = (0.6f * rattle * rattleLevel + 0.7f * std::sin(kTwoPi * 185.0f * t) * tone) * Edges(i, snare.size(), 0.001f);
            rattleLevel *= fall;
            tone *= toneFall;
        }
        for (Buffer* cymbal : {&hat, &tick}) {
            float shine = 1;
            previous = 0;
            const float shineFall = DecayPerSample(float(cymbal->size()) / kRate / 4.0f);
            for (float& v : *cymbal) {
                const float n = noise.Next();
                v = (n - previous) * shine;
                previous = n;
                shine *= shineFall;
            }
        }
    }

    static void Add(Buffer& out, std::size_t start, const Buffer& hit, float gain) {
        for (std::size_t i = 0; i < hit.size() && start + i < out.size(); ++i) out[start + i] += gain * hit[i];
    }
};

// A loop plays the same few notes of an instrument over and over: each pitch is rendered
// once and added wherever it plays, to the same samples as rendering it in place.
class NoteCache {
public:
    using Render = void (*)(Buffer&, int note);
    NoteCache(float seconds, Render render) : count_(Samples(seconds)), render_(render) {}

    void Add(Buffer& out, std::size_t start, int note, float gain) {
        auto found = notes_.find(note);
        if (found == notes_.end()) {
            Buffer one(count_);
            render_(one, note);
            found = notes_.emplace(note, std::move(one)).first;
        }
        const Buffer& samples = found->second;
        for (std::size_t i = 0; i < samples.size() && start + i < out.size(); ++i) out[start + i] += gain * samples[i];
    }

private:
    std::size_t count_;
    Render render_;
    std::map<int, Buffer> notes_;
};

// ---- Stingers.

Buffer Win() {  // a brass fanfare up the major chord, a bell on the top note
    Buffer out(Samples(1.45f));
    constexpr std::array<int, 4> notes{67, 72, 76, 79};
    constexpr std::array<float, 4> at{0.0f, 0.13f, 0.26f, 0.42f};
    for (std::size_t k = 0; k < notes.size(); ++k) {
        const bool last = k + 1 == notes.size();
        const float held = last ? 0.62f : 0.11f;
        AddSaws(out, Samples(at[k]), held, NoteHz(notes[k]), last ? 0.34f : 0.3f, Adsr{0.02f, 0.2f, 0.75f, 0.25f}, 0.04f,
                0.3f, last ? 0.006f : 0.0f);
        AddSaws(out, Samples(at[k]), held, NoteHz(notes[k] - 12), 0.18f, Adsr{0.02f, 0.2f, 0.7f, 0.25f}, 0.03f, 0.2f);
    }
    AddBell(out, Samples(0.42f), 1.0f, NoteHz(91), 0.22f);
    AddMallet(out, Samples(0.42f), 0.9f, NoteHz(55), 0.5f, 0.4f);
    return out;
}

Buffer Lose() {  // a muted horn stepping down, the last note sagging with a slow wobble
    Buffer out(Samples(1.45f));
    constexpr std::array<int, 3> notes{62, 61, 60};
    for (std::size_t k = 0; k < notes.size(); ++k)
        AddSaws(out, Samples(0.26f * float(k)), 0.2f, NoteHz(notes[k]), 0.4f, Adsr{0.03f, 0.15f, 0.7f, 0.08f}, 0.02f, 0.12f);
    // The last note: held, bent down a semitone and wobbling, as a trombone's sad ending.
    const std::size_t start = Samples(0.78f);
    const std::size_t count = out.size() - start;
    float phase = 0, low = 0, lower = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = float(i) / kRate;
        const float bend = 1.0f - 0.06f * std::min(1.0f, t / 0.5f);
        const float wobble = 1.0f + 0.012f * std::sin(kTwoPi * 4.5f * t) * std::min(1.0f, t / 0.15f);
        phase += NoteHz(59) * bend * wobble / kRate;
        phase -= std::floor(phase);
        const float level = std::min(1.0f, t / 0.04f) * std::exp(-t / 0.5f);
        const float corner = 0.02f + 0.1f * level;
        low += corner * ((2.0f * phase - 1.0f) - low);
        lower += corner * (low - lower);
        out[start + i] += 0.5f * level * lower * Edges(i, count, 0.02f);
    }
    AddMallet(out, start, 0.6f, NoteHz(35), 0.5f, 0.3f);
    return out;
}

// ---- The two music loops, each a whole number of beats so that looping keeps the beat.

// The street: a bright pop loop at 120 beats a minute. Eight bars of C, A minor, F, G:
// a plucked bass on every beat, marimba eighths climbing the chord, a plucked lead tune
// in the second half, and a kick, snare and hi-hat groove.
Buffer Music() {
    Buffer out(kSamplesPerMusicBeat * kMusicBeats);
    const float beat = 60.0f / float(kMusicBeatsPerMinute);
    constexpr std::array<std::array<int, 3>, 4> chords{{{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}};
    // The tune of the second four bars, in eighths (0: rest).
    constexpr std::array<int, 32> tune{76, 0, 79, 76, 74, 0, 72, 0,  72, 0, 76, 72, 69, 0, 67, 0,
                                       69, 0, 72, 69, 65, 0, 69, 72, 71, 0, 67, 0,  74, 0, 71, 0};
    const Drums drums;
    NoteCache bass(beat * 0.85f, [](Buffer& one, int note) { AddBass(one, 0, float(one.size()) / kRate, NoteHz(note), 1.0f); });
    NoteCache mallet(beat * 0.5f, [](Buffer& one, int note) { AddMallet(one, 0, float(one.size()) / kRate, NoteHz(note), 1.0f, 0.18f); });
    for (int b = 0; b < kMusicBeats; ++b) {
        const auto& chord = chords[std::size_t(b / 4) % chords.size()];
        const std::size_t at = std::size_t(b) * kSamplesPerMusicBeat;
        const std::size_t half = kSamplesPerMusicBeat / 2;
        bass.Add(out, at, chord[0] - 24 + (b % 4 == 3 ? 7 : 0), 0.55f);
        for (int e = 0; e < 2; ++e) mallet.Add(out, at + std::size_t(e) * half, chord[std::size_t((b * 2 + e) % 3)] + 12, 0.2f);
        if (b >= kMusicBeats / 2)
            for (int e = 0; e < 2; ++e) {
                const int note = tune[std::size_t((b - kMusicBeats / 2) * 2 + e)];
                if (note > 0)
                    AddPluck(out, at + std::size_t(e) * half, beat * 0.9f, NoteHz(note), 0.42f,
                             0x9100u + std::uint32_t(b * 2 + e), 0.6f);
            }
        if (b % 2 == 0) Drums::Add(out, at, drums.kick, 0.75f);
        else Drums::Add(out, at, drums.snare, 0.32f);
        if (b % 4 == 3) Drums::Add(out, at + half, drums.kick, 0.5f);
        Drums::Add(out, at + half, drums.hat, 0.16f);
        Drums::Add(out, at, drums.tick, 0.07f);
    }
    return out;
}

// The menus and the showcases: a slow, warm loop at 84 beats a minute. A swelling pad on
// F, D minor, B flat and C, a soft bass on the first and third beats and a bell tune
// that leaves room to breathe.
Buffer MenuMusic() {
    Buffer out(kSamplesPerMenuBeat * kMenuBeats);
    const float beat = 60.0f / float(kMenuBeatsPerMinute);
    constexpr std::array<std::array<int, 3>, 4> chords{{{65, 69, 72}, {62, 65, 69}, {58, 62, 65}, {60, 64, 67}}};
    // The tune in beats (0: rest).
    constexpr std::array<int, 16> tune{81, 0, 79, 77, 77, 0, 76, 74, 74, 0, 77, 0, 76, 72, 0, 0};
    for (int bar = 0; bar < kMenuBeats / 4; ++bar) {
        const auto& chord = chords[std::size_t(bar)];
        const std::size_t at = std::size_t(bar * 4) * kSamplesPerMenuBeat;
        AddPad(out, at, beat * 3.6f, {NoteHz(chord[0] - 12), NoteHz(chord[1] - 12), NoteHz(chord[2] - 12)}, 0.09f,
               Adsr{0.6f, 1.0f, 0.7f, 0.35f}, 0.015f, 0.04f);
        AddBass(out, at, beat * 1.8f, NoteHz(chord[0] - 24), 0.5f);
        AddBass(out, at + 2 * kSamplesPerMenuBeat, beat * 1.6f, NoteHz(chord[0] - 17), 0.4f);
    }
    NoteCache bell(beat * 1.3f, [](Buffer& one, int note) { AddBell(one, 0, float(one.size()) / kRate, NoteHz(note), 1.0f); });
    for (int b = 0; b < kMenuBeats; ++b)
        if (tune[std::size_t(b)] > 0) bell.Add(out, std::size_t(b) * kSamplesPerMenuBeat, tune[std::size_t(b)], 0.2f);
    // A pluck answering the tune on the off-beats of every other bar.
    for (int b = 1; b < kMenuBeats; b += 2) {
        const auto& chord = chords[std::size_t(b / 4)];
        AddPluck(out, std::size_t(b) * kSamplesPerMenuBeat + kSamplesPerMenuBeat / 2, beat, NoteHz(chord[std::size_t(b % 3)]),
                 0.25f, 0x7700u + std::uint32_t(b), 0.4f);
    }
    // The loop's end meets its start: fade out what still rings at the last sample, and the
    // pad's swell brings the first bar back in.
    const std::size_t tail = Samples(0.05f);
    for (std::size_t i = 0; i < tail; ++i) out[out.size() - 1 - i] *= float(i) / float(tail);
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
        // Rises over 0.06 s, holds until 0.3 s, then decays with a time constant of 0.07 s.
        const float swell = std::min(1.0f, t / 0.06f) * std::exp(-std::max(0.0f, t - 0.3f) / 0.07f);
        out[i] = (0.55f * saw + 0.9f * low) * swell * Edges(i, out.size());
    }
    // Softens the saw's buzz.
    float smooth = 0;
    // A one-pole low-pass run in place: each sample moves the running value 35% of the way and is
    // replaced by it.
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
        // The overtone is 2.7 times the base, not a whole multiple, so phase must keep growing:
        // wrapping it at 1 would make the overtone jump.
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

constexpr std::array<std::string_view, 12> kNames{"throw", "hit",  "coin",     "glass", "explosion",  "win",
                                                  "lose",  "music", "leap", "knockout", "click", "music-menu"};
constexpr std::array<Buffer (*)(), 12> kMakers{Throw, Hit,      Coin,  Glass, Explosion, Win,
                                               Lose,  Music,    Leap,  KnockOut, Click, MenuMusic};

}  // namespace

std::span<const std::string_view> SoundNames() { return kNames; }

// Computes the sound anew on each call and keeps nothing, so callers that need it often should
// hold on to the result.
std::optional<std::vector<std::int16_t>> Generate(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return ToPcm(kMakers[i]());
    return std::nullopt;
}

}  // namespace Engine::Synth
