#include "velkin/Audio/MusicHandover.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "velkin/Audio/CrossSceneAudio.h"
#include "velkin/Audio/SlowMotionDuck.h"

namespace Velkin::Audio {

void MusicHandover::Describe(Engine::TypeBuilder& type) {
    type.Field("_fadeTime", &MusicHandover::_fadeTime).AtLeast(0);
}

void MusicHandover::OnCreated() {
    const CrossSceneAudio* own = GetSceneObject().GetComponent<CrossSceneAudio>();
    if (!own) return;
    for (CrossSceneAudio* playing : Engine::Runtime::Current().Scenes().FindAll<CrossSceneAudio>()) {
        Engine::SceneObject& object = playing->GetSceneObject();
        if (&object == &GetSceneObject() || object.IsBeingDestroyed()) continue;
        if (playing->audioResource.Get() == own->audioResource.Get()) return;  // the same track plays on
        _takingOver = true;
        if (MusicHandover* other = object.GetComponent<MusicHandover>())
            other->Retire(_fadeTime);
        else
            Engine::DestroyImmediate(object);  // music that cannot fade gives way at once
        return;
    }
}

void MusicHandover::OnStart() {
    if (!_takingOver || GetSceneObject().IsBeingDestroyed()) return;
    // Silent before the CrossSceneAudio beside it starts the track.
    if (Engine::AudioSource* source = GetSceneObject().GetComponent<Engine::AudioSource>()) {
        _source = source;
        StartRoutine(Fade(_fadeTime, true));
    }
}

void MusicHandover::Retire(float seconds) {
    if (_retiring) return;
    _retiring = true;
    Engine::SceneObject& object = GetSceneObject();
    // At once, so that the newcomer's CrossSceneAudio finds no other and stays.
    if (CrossSceneAudio* music = object.GetComponent<CrossSceneAudio>()) Engine::DestroyImmediate(*music);
    if (SlowMotionDuck* duck = object.GetComponent<SlowMotionDuck>()) duck->SetEnabled(false);
    _source = object.GetComponent<Engine::AudioSource>();
    if (_source.IsEmpty() || seconds <= 0) {
        Engine::Destroy(object);
        return;
    }
    StartRoutine(Fade(seconds, false));
}

Engine::Routine MusicHandover::Fade(float seconds, bool in) {
    const float full = _source->volume;
    const Engine::Time& time = Engine::Runtime::Current().GetTime();
    float elapsed = 0;
    // sin and cos of the same share: the two voices' powers add up to one throughout.
    const auto level = [&] {
        const float share = seconds > 0 ? std::clamp(elapsed / seconds, 0.0f, 1.0f) : 1.0f;
        const float angle = share * std::numbers::pi_v<float> / 2;
        return full * (in ? std::sin(angle) : std::cos(angle));
    };
    _source->SetVolume(level());
    while (elapsed < seconds) {
        co_await Engine::NextFrame{};
        if (time.TimeScale() > 0) elapsed += time.UnscaledDeltaTime();
        if (Engine::AudioSource* source = _source.Get()) source->SetVolume(level());
    }
    if (!in) Engine::Destroy(GetSceneObject());
}

}  // namespace Velkin::Audio
