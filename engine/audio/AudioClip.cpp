#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <cstring>

#include "engine/audio/Synth.h"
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
    std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> owned(raw, &SDL_FreeWAV);
    SDL_AudioCVT cvt{};
    if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_S16SYS, 1, Synth::kSampleRate) < 0) {
        error = SDL_GetError();
        return {};
    }
    std::vector<Uint8> work(std::size_t(rawLength) * std::size_t(cvt.len_mult));
    std::memcpy(work.data(), raw, rawLength);
    cvt.buf = work.data();
    cvt.len = int(rawLength);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        error = SDL_GetError();
        return {};
    }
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

void AudioClip::Prepare() {
    if (loaded_ || making_.valid()) return;
    const std::string label = "Audio clip '" + Name() + "': ";
    if (!file.empty()) {
        // Files are read here, on the main thread: SDL keeps an error it reports in memory
        // of the thread it ran on, which a worker's end does not free.
        std::promise<Made> read;
        read.set_value(Make(sound, file, label));
        making_ = read.get_future();
        return;
    }
    // The worker reads only its own copies: content may change the fields afterwards.
    making_ = std::async(std::launch::async, &AudioClip::Make, sound, file, label);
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

void AudioClip::Load() const {
    loaded_ = true;
    Made made = making_.valid() ? making_.get() : Make(sound, file, "Audio clip '" + Name() + "': ");
    *samples_ = std::move(made.samples);
    if (!made.error.empty()) Log::Error(made.error);
}

}  // namespace Engine
