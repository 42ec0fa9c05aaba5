#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

void AudioSource::Describe(TypeBuilder& type) {
    type.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnCreation", &AudioSource::playOnCreation)
        .Field("pitch", &AudioSource::pitch)
        .Field("pitchVariation", &AudioSource::pitchVariation)
        .Field("group", &AudioSource::group)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}

AudioService* AudioSource::Audio() const {
    Runtime* runtime = Runtime::TryCurrent();
    AudioService* audio = runtime ? runtime->FindService<AudioService>() : nullptr;
    if (!audio && !reportedMissingService_) {
        reportedMissingService_ = true;
        Log::Error("Audio source on '" + Name() + "': no AudioService is installed, so it stays silent.");
    }
    return audio;
}

void AudioSource::Play() {
    playLength_ = 0.0f;
    AudioClip* current = clip.Get();
    if (!current) return;
    AudioService* audio = Audio();
    if (!audio) return;
    if (voice_) audio->Stop(voice_);
    const float spread = std::clamp(pitchVariation, 0.0f, 0.9f);
    const float drawn = spread > 0.0f ? pitch * audio->PitchRandom().Range(1.0f - spread, 1.0f + spread) : pitch;
    voice_ = audio->Play(*current, volume, loop, drawn, group);
    playLength_ = float(audio->Length(voice_));
}

void AudioSource::Stop() {
    if (!voice_) return;
    if (Runtime* runtime = Runtime::TryCurrent())
        if (AudioService* audio = runtime->FindService<AudioService>()) audio->Stop(voice_);
    // Cleared even without a service, so a second Stop, as from OnDestroyed after OnDisabled,
    // returns at once.
    voice_ = 0;
}

bool AudioSource::IsPlaying() const {
    if (!voice_) return false;
    Runtime* runtime = Runtime::TryCurrent();
    AudioService* audio = runtime ? runtime->FindService<AudioService>() : nullptr;
    return audio && audio->IsPlaying(voice_);
}

float AudioSource::ClipLength() const {
    const AudioClip* current = clip.Get();
    return current ? current->Length() : 0.0f;
}

void AudioSource::SetVolume(float value) {
    volume = value;
    if (!voice_) return;
    if (Runtime* runtime = Runtime::TryCurrent())
        if (AudioService* audio = runtime->FindService<AudioService>()) audio->SetVolume(voice_, value);
}

void AudioSource::OnCreated() {
    if (playOnCreation) Play();
}

void AudioSource::OnDisabled() { Stop(); }

void AudioSource::OnDestroyed() { Stop(); }

void RegisterAudioTypes(TypeRegistry& types) {
    types.Register<AudioClip>();
    types.Register<AudioSource>();
}

}  // namespace Engine
