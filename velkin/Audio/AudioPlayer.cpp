#include "velkin/Audio/AudioPlayer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "velkin/Utilities/EnumerableSugar.h"

#include <algorithm>
#include <utility>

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
    // A second Play restarts the chain; left running, the old one would play its clips
    // over the new one's.
    if (loop_) StopRoutine(std::exchange(loop_, {}));
    const float length = PlayClip();
    // An empty clip would schedule itself every frame: it plays once and the loop ends.
    if (isLooped && length > 0.0f && GetSceneObject().ActiveInHierarchy()) loop_ = StartRoutine(PlayOn(length));
}

float AudioPlayer::PlayClip() {
    RandomizeClips();
    audioSource->Play();
    return audioSource->PlayLength();
}

// The wait is the clip's length at the pitch the source drew (a clip at pitch 2 ends after
// half its length), counted in game time as the next play has always been scheduled: in
// slow motion the loop waits longer than the voice lasts.
Engine::Routine AudioPlayer::PlayOn(float length) {
    while (isLooped && length > 0.0f) {
        co_await Engine::WaitSeconds{length};
        if (!isLooped) break;
        length = PlayClip();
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
