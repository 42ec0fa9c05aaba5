#include "engine/audio/AudioService.h"

#include <dlfcn.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Engine {
namespace {

constexpr int kChannels = 32;

// SDL drivers that open without making a sound: playing through them would only keep a
// mixer thread busy.
bool IsSilentDriver(const char* driver) {
    return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0);
}

void PutLittleEndian(std::vector<Uint8>& out, Uint32 value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(Uint8(value >> (8 * i)));
}

// The clip as an in-memory WAV file, so the mixer converts it to the device format.
std::vector<Uint8> AsWav(const AudioClip& clip) {
    const auto& samples = clip.Samples();
    const Uint32 dataBytes = Uint32(samples.size() * 2);
    std::vector<Uint8> wav;
    wav.reserve(44 + dataBytes);
    auto tag = [&wav](const char* four) { wav.insert(wav.end(), four, four + 4); };
    tag("RIFF");
    PutLittleEndian(wav, 36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    PutLittleEndian(wav, 16, 4);
    PutLittleEndian(wav, 1, 2);  // PCM
    PutLittleEndian(wav, 1, 2);  // mono
    PutLittleEndian(wav, Uint32(clip.SampleRate()), 4);
    PutLittleEndian(wav, Uint32(clip.SampleRate()) * 2, 4);
    PutLittleEndian(wav, 2, 2);
    PutLittleEndian(wav, 16, 2);
    tag("data");
    PutLittleEndian(wav, dataBytes, 4);
    for (std::int16_t s : samples) PutLittleEndian(wav, Uint32(Uint16(s)), 2);
    return wav;
}

}  // namespace

void AudioService::ChunkFree::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

AudioService::AudioService(Runtime& runtime, AudioOutput output) : runtime_(runtime) {
    if (output != AudioOutput::Silent) OpenDevice(output == AudioOutput::MixerOnAnyDriver);
}

namespace {

extern "C" void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// SDL reaches sound cards through ALSA, which prints its own lines to the terminal for
// every device it probes and fails on ("cannot find card '0'", eight of them on a machine
// without sound). The game says once that it runs without sound; the library stays quiet.
// ALSA is loaded here the way SDL loads it, so the handler is in place when SDL looks.
void QuietAlsa() {
    static const bool done = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (!alsa) return true;
        using SetHandler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(IgnoreAlsaMessage);
        return true;  // the library stays loaded, with the handler, for the life of the process
    }();
    (void)done;
}

}  // namespace

AudioService::AudioService(AudioOutput output) : AudioService(Runtime::Current(), output) {}

AudioService::~AudioService() {
    if (deviceOpen_) {
        Mix_HaltChannel(-1);
        chunks_.clear();
        Mix_CloseAudio();
    }
    if (subsystemOpen_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioService::OpenDevice(bool acceptSilentDrivers) {
    std::string reason;
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
    } else {
        subsystemOpen_ = true;
        if (!acceptSilentDrivers && IsSilentDriver(SDL_GetCurrentAudioDriver())) {
            reason = std::string("SDL audio driver '") + SDL_GetCurrentAudioDriver() + "'";
        } else if (Mix_OpenAudio(Synth::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
            reason = Mix_GetError();
        } else {
            deviceOpen_ = true;
            Mix_AllocateChannels(kChannels);
            return;
        }
    }
    if (subsystemOpen_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemOpen_ = false;
    }
    Log::Info("No audio device (" + reason + "): the game runs without sound.");
}

double AudioService::Now() const { return double(runtime_.GetTime().UnscaledTime()); }

bool AudioService::Ended(const Voice& voice) const { return !voice.loop && Now() - voice.start >= voice.length; }

const AudioService::Voice* AudioService::Find(VoiceId id) const {
    auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    return it == voices_.end() ? nullptr : &*it;
}

Mix_Chunk* AudioService::ChunkFor(const AudioClip& clip) {
    const ObjectId id = clip.Id();
    const ChunkKey key{id.index, id.generation};
    if (auto it = chunks_.find(key); it != chunks_.end()) return it->second.get();
    const std::vector<Uint8> wav = AsWav(clip);
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
    if (!chunk) {
        Log::Error("Audio clip '" + clip.Name() + "': the mixer refused it: " + Mix_GetError());
        return nullptr;
    }
    chunks_.emplace(key, chunk);
    return chunk;
}

VoiceId AudioService::Play(const AudioClip& clip, float volume, bool loop) {
    if (clip.IsEmpty()) return 0;
    Voice voice{nextId_++, Now(), double(clip.Samples().size()) / double(clip.SampleRate()), loop, -1, nullptr};
    if (deviceOpen_) {
        if ((voice.chunk = ChunkFor(clip))) {
            voice.channel = Mix_PlayChannel(-1, voice.chunk, loop ? -1 : 0);
            if (voice.channel >= 0) Mix_Volume(voice.channel, int(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
        }
    }
    voices_.push_back(voice);
    return voice.id;
}

void AudioService::Halt(const Voice& voice) {
    // The channel may have been handed to a newer voice once this one's sound ended.
    if (deviceOpen_ && voice.channel >= 0 && Mix_GetChunk(voice.channel) == voice.chunk && Mix_Playing(voice.channel))
        Mix_HaltChannel(voice.channel);
}

void AudioService::Stop(VoiceId id) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    if (it == voices_.end()) return;
    if (!Ended(*it)) Halt(*it);
    voices_.erase(it);
}

void AudioService::StopAll() {
    for (const Voice& voice : voices_)
        if (!Ended(voice)) Halt(voice);
    voices_.clear();
}

bool AudioService::IsPlaying(VoiceId id) const {
    const Voice* voice = Find(id);
    return voice && !Ended(*voice);
}

void AudioService::SetVolume(VoiceId id, float volume) {
    const Voice* voice = Find(id);
    if (voice && deviceOpen_ && voice->channel >= 0 && !Ended(*voice) && Mix_GetChunk(voice->channel) == voice->chunk)
        Mix_Volume(voice->channel, int(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

std::size_t AudioService::PlayingCount() const {
    return std::size_t(std::count_if(voices_.begin(), voices_.end(), [this](const Voice& v) { return !Ended(v); }));
}

void AudioService::OnUpdate() {
    std::erase_if(voices_, [this](const Voice& v) { return Ended(v); });
}

}  // namespace Engine
