#include "velkin/Audio/AudioPlayer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "velkin/Utilities/EnumerableSugar.h"

#include <algorithm>

namespace Velkin::Audio {

void AudioPlayer::Describe(Engine::TypeBuilder& type) {
    type.Field("audioResource", &AudioPlayer::audioResource)
        .Field("playOnStart", &AudioPlayer::playOnStart)
        .Field("isLooped", &AudioPlayer::isLooped)
        .Field("clipsAlwaysDifferent", &AudioPlayer::clipsAlwaysDifferent)
        .Method("Play", static_cast<void (AudioPlayer::*)()>(&AudioPlayer::Play));
}

void AudioPlayer::OnStart() {
    audioSource = GetSceneObject().GetComponent<Engine::AudioSource>();
    if (Engine::AudioSource* source = audioSource.Get()) source->playOnCreation = false;
    if (playOnStart) Play();
}

void AudioPlayer::Play() {
    RandomizeClips();
    audioSource->Play();
    // An empty clip would schedule itself every frame: it plays once and the loop ends.
    if (isLooped) {
        const float length = audioSource->ClipLength();
        if (length > 0.0f) Invoke("Play", length);
    }
}

void AudioPlayer::Play(float delay) { Invoke("Play", delay); }

void AudioPlayer::RandomizeClips() {
    const std::vector<Engine::Ref<Engine::AudioClip>>& clips = audioResource->clips;
    Engine::AudioSource& source = *audioSource;
    const bool canDiffer =
        clipsAlwaysDifferent && std::any_of(clips.begin(), clips.end(), [&](const auto& c) { return c.Get() != clips.front().Get(); });
    Engine::AudioClip* previous = nullptr;
    do {
        previous = source.Clip();
        source.SetClip(Utilities::EnumerableSugar::GetRandomElement(clips).Get());
    } while (canDiffer && source.Clip() == previous);
}

}  // namespace Velkin::Audio
