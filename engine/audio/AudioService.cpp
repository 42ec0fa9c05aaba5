#include "engine/audio/AudioService.h"

#include <dlfcn.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Engine {
namespace {

// SDL drivers that open without making a sound: playing through them would only keep an
// audio thread busy.
bool IsSilentDriver(const char* driver) {
    return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0);
}

// Small enough that a tap is heard within about 12 ms, large enough for a busy machine.
constexpr Uint16 kDeviceSamples = 512;

}  // namespace

class AudioService::DeviceLock {
public:
    explicit DeviceLock(std::uint32_t device) : device_(device) {
        if (device_) SDL_LockAudioDevice(device_);
    }
    ~DeviceLock() {
        if (device_) SDL_UnlockAudioDevice(device_);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    std::uint32_t device_;
};

AudioService::AudioService(Runtime& runtime, AudioOutput output) : runtime_(runtime), mixer_(Synth::kSampleRate) {
    if (output != AudioOutput::Silent) OpenDevice(output == AudioOutput::MixerOnAnyDriver);
}

namespace {

extern "C" void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// SDL reaches sound cards through ALSA, which prints its own lines to the terminal for
// every device it probes and fails on ("cannot find card '0'", eight of them on a machine
// without sound). The game says once that it runs without sound; the library stays quiet.
// ALSA is loaded here the way SDL loads it, so the handler is in place when SDL looks.
// The browser has no ALSA, and no dlopen without the compiler's dynamic linking.
void QuietAlsa() {
#ifndef __EMSCRIPTEN__
    static const bool done = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (!alsa) return true;
        using SetHandler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(IgnoreAlsaMessage);
        return true;  // the library stays loaded, with the handler, for the life of the process
    }();
    (void)done;
#endif
}

}  // namespace

AudioService::AudioService(AudioOutput output) : AudioService(Runtime::Current(), output) {}

AudioService::~AudioService() {
    if (device_) SDL_CloseAudioDevice(device_);  // waits for the callback to return
    if (subsystemOpen_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioService::OpenDevice(bool acceptSilentDrivers) {
    std::string reason;
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
    } else {
        subsystemOpen_ = true;
        SDL_AudioSpec wanted{};
        wanted.freq = Synth::kSampleRate;
        wanted.format = AUDIO_F32SYS;
        wanted.channels = 1;
        wanted.samples = kDeviceSamples;
        wanted.callback = &AudioService::FillDevice;
        wanted.userdata = this;
        if (!acceptSilentDrivers && IsSilentDriver(SDL_GetCurrentAudioDriver())) {
            reason = std::string("SDL audio driver '") + SDL_GetCurrentAudioDriver() + "'";
        } else if (const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0); device == 0) {
            // No changes allowed: SDL converts the mono float stream to what the card takes.
            reason = SDL_GetError();
        } else {
            device_ = device;
            SDL_PauseAudioDevice(device_, 0);
            return;
        }
    }
    if (subsystemOpen_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemOpen_ = false;
    }
    Log::Info("No audio device (" + reason + "): the game runs without sound.");
}

// On SDL's audio thread, with the device locked by SDL.
void AudioService::FillDevice(void* self, std::uint8_t* stream, int bytes) {
    auto& service = *static_cast<AudioService*>(self);
    const std::size_t count = std::size_t(bytes) / sizeof(float);
    service.deviceBuffer_.resize(count);  // the first callback sizes it; later ones reuse it
    service.mixer_.Render(service.deviceBuffer_);
    std::memcpy(stream, service.deviceBuffer_.data(), count * sizeof(float));
}

double AudioService::Now() const { return double(runtime_.GetTime().UnscaledTime()); }

bool AudioService::Ended(const Voice& voice) const {
    return !voice.loop && voice.pausedAt < 0 && Now() - voice.start >= voice.length;
}

const AudioService::Voice* AudioService::Find(VoiceId id) const {
    auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    return it == voices_.end() ? nullptr : &*it;
}

VoiceId AudioService::Play(const AudioClip& clip, float volume, bool loop, float pitch, AudioGroup group) {
    if (clip.IsEmpty()) return 0;
    pitch = std::clamp(pitch, 0.05f, 20.0f);
    volume = std::clamp(volume, 0.0f, 1.0f);
    const Voice voice{nextId_++, Now(), double(clip.Samples().size()) / double(clip.SampleRate()) / double(pitch), loop,
                      group, volume};
    {
        const DeviceLock lock(device_);
        mixer_.Add(voice.id, clip.SharedSamples(), clip.SampleRate(),
                   Mixer::VoiceSettings{volume * GroupVolume(group), pitch, loop});
    }
    voices_.push_back(voice);
    return voice.id;
}

void AudioService::Drop(const Voice& voice) {
    const DeviceLock lock(device_);
    mixer_.Remove(voice.id);
}

void AudioService::Stop(VoiceId id) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    if (it == voices_.end()) return;
    Drop(*it);
    voices_.erase(it);
}

void AudioService::StopAll() {
    {
        const DeviceLock lock(device_);
        mixer_.Clear();
    }
    voices_.clear();
}

bool AudioService::IsPlaying(VoiceId id) const {
    const Voice* voice = Find(id);
    return voice && !Ended(*voice);
}

double AudioService::Length(VoiceId id) const {
    const Voice* voice = Find(id);
    return voice ? voice->length : 0.0;
}

void AudioService::SetVolume(VoiceId id, float volume) {
    auto found = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    if (found == voices_.end() || Ended(*found)) return;
    found->volume = std::clamp(volume, 0.0f, 1.0f);
    const DeviceLock lock(device_);
    mixer_.SetVolume(id, found->volume * GroupVolume(found->group));
}

void AudioService::SetGroupPaused(AudioGroup group, bool paused) {
    const double now = Now();
    const DeviceLock lock(device_);
    for (Voice& voice : voices_) {
        if (voice.group != group || paused == (voice.pausedAt >= 0)) continue;
        if (paused) {
            if (Ended(voice)) continue;
            voice.pausedAt = now;
        } else {
            voice.start += now - voice.pausedAt;
            voice.pausedAt = -1;
        }
        mixer_.SetPaused(voice.id, paused);
    }
}

void AudioService::SetGroupVolume(AudioGroup group, float volume) {
    groupVolumes_[static_cast<int>(group)] = std::clamp(volume, 0.0f, 1.0f);
    const DeviceLock lock(device_);
    for (const Voice& voice : voices_)
        if (voice.group == group && !Ended(voice)) mixer_.SetVolume(voice.id, voice.volume * GroupVolume(group));
}

std::size_t AudioService::PlayingCount() const {
    return std::size_t(std::count_if(voices_.begin(), voices_.end(), [this](const Voice& v) { return !Ended(v); }));
}

void AudioService::OnUpdate() {
    std::erase_if(voices_, [this](const Voice& v) {
        if (!Ended(v)) return false;
        Drop(v);
        return true;
    });
}

void AudioService::RenderMix(std::span<float> out) {
    const DeviceLock lock(device_);
    mixer_.Render(out);
}

}  // namespace Engine
