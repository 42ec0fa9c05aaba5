#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <cstring>
#include <mutex>

#include "engine/audio/Synth.h"
#include "engine/core/BackgroundWork.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {
namespace {

std::string KnownSounds() {
    std::string list;
    for (std::string_view name : Synth::SoundNames()) list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

// Any WAV SDL reads, converted to the clip format. Empty (with `error` set) on failure.
std::vector<std::int16_t> ReadWav(const std::string& path, std::string& error) {
    SDL_AudioSpec wavFormat{};
    Uint8* raw = nullptr;
    Uint32 rawLength = 0;
    if (!SDL_LoadWAV(path.c_str(), &wavFormat, &raw, &rawLength)) {
        error = SDL_GetError();
        return {};
    }
    // Frees SDL's buffer on the error returns below too.
    std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> owned(raw, &SDL_FreeWAV);
    SDL_AudioCVT cvt{};
    if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_S16SYS, 1, Synth::kSampleRate) < 0) {
        error = SDL_GetError();
        return {};
    }
    // SDL converts in place and may need more room than the source takes, hence len_mult.
    std::vector<Uint8> work(std::size_t(rawLength) * std::size_t(cvt.len_mult));
    std::memcpy(work.data(), raw, rawLength);
    cvt.buf = work.data();
    cvt.len = int(rawLength);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        error = SDL_GetError();
        return {};
    }
    // len_cvt is filled in by the conversion, so without one the raw length counts. The division
    // below drops an incomplete last sample: 5 bytes make 2 samples.
    const std::size_t bytes = cvt.needed ? std::size_t(cvt.len_cvt) : rawLength;
    std::vector<std::int16_t> samples(bytes / sizeof(std::int16_t));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(std::int16_t));
    return samples;
}

}  // namespace

void AudioClip::Describe(TypeBuilder& type) {
    type.Field("sound", &AudioClip::sound).Field("file", &AudioClip::file);
}

std::unique_ptr<AudioClip> AudioClip::Generated(std::string_view name) {
    auto clip = std::make_unique<AudioClip>();
    clip->SetName(std::string(name));
    clip->sound = std::string(name);
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<std::int16_t> samples) {
    auto clip = std::make_unique<AudioClip>();
    clip->SetName(std::move(name));
    *clip->samples_ = std::move(samples);
    // Without this the first read would call Load, which logs an error when both fields are empty.
    clip->loaded_ = true;
    return clip;
}

const std::vector<std::int16_t>& AudioClip::Samples() const {
    if (!loaded_) Load();
    return *samples_;
}

std::shared_ptr<const std::vector<std::int16_t>> AudioClip::SharedSamples() const {
    if (!loaded_) Load();
    return samples_;
}

int AudioClip::SampleRate() const { return Synth::kSampleRate; }

float AudioClip::Length() const { return float(double(Samples().size()) / double(SampleRate())); }

struct AudioClip::Making {
    enum class State { Waiting, Working, Done };
    std::mutex mutex;
    State state = State::Waiting;
    std::string sound;  // what the job was given
    Made made;
};

void AudioClip::Prepare(BackgroundWork& work) {
    if (loaded_ || prepared_ || making_) return;
    const std::string label = "Audio clip '" + Name() + "': ";
    if (!file.empty()) {
        // Files are read here, on the main thread: SDL keeps an error it reports in memory
        // of the thread it ran on, which a worker's end does not free.
        prepared_ = Make(sound, file, label);
        preparedFile_ = file;
        return;
    }
    auto making = std::make_shared<Making>();
    making->sound = sound;
    // The job reads only its own copies: content may change the fields afterwards.
    const bool posted = work.Post([making, sound = sound, label] {
        {
            std::lock_guard lock(making->mutex);
            if (making->state != Making::State::Waiting) return;  // made on first use, or dropped
            making->state = Making::State::Working;
        }
        Made made;
        try {
            made = Make(sound, {}, label);
        } catch (const std::exception& error) {
            made.error = label + error.what();
        }
        std::lock_guard lock(making->mutex);
        making->made = std::move(made);
        making->state = Making::State::Done;
    });
    if (posted) making_ = std::move(making);
}

AudioClip::~AudioClip() {
    // A job not begun is dropped; one under way finishes into the state it shares.
    if (!making_) return;
    std::lock_guard lock(making_->mutex);
    if (making_->state == Making::State::Waiting) making_->state = Making::State::Done;
}

AudioClip::Made AudioClip::Make(const std::string& sound, const std::string& file, const std::string& label) {
    Made made;
    if (!file.empty()) {
        std::string error;
        made.samples = ReadWav(file, error);
        if (!error.empty()) made.error = label + "cannot read the WAV file " + file + ": " + error;
        return made;
    }
    if (sound.empty()) {
        made.error = label + "names neither a sound nor a file.";
        return made;
    }
    if (auto generated = Synth::Generate(sound))
        made.samples = std::move(*generated);
    else
        made.error = label + "unknown sound '" + sound + "' (known: " + KnownSounds() + ").";
    return made;
}

// The worker's sound once it is done; if the worker has not begun it, it is made here
// rather than waited for behind other work.
std::optional<AudioClip::Made> AudioClip::TakeFromWorker() const {
    if (!making_) return std::nullopt;
    std::lock_guard lock(making_->mutex);
    // A clip told another sound (or a file) since is made from what it says now, as a clip
    // never prepared would be.
    const bool same = file.empty() && sound == making_->sound;
    if (same && making_->state == Making::State::Done) return std::move(making_->made);
    // Not begun, or under way on a worker that yields to everything else: made here, at
    // the cost it had before it was prepared at all; the worker's copy is let go.
    if (making_->state == Making::State::Waiting) making_->state = Making::State::Done;
    return std::nullopt;
}

void AudioClip::Load() const {
    loaded_ = true;
    std::optional<Made> ready = prepared_ && file == preparedFile_ ? std::move(prepared_) : TakeFromWorker();
    prepared_.reset();
    Made made = ready ? std::move(*ready) : Make(sound, file, "Audio clip '" + Name() + "': ");
    *samples_ = std::move(made.samples);
    if (!made.error.empty()) Log::Error(made.error);
}

}  // namespace Engine
