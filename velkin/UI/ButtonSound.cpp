/*
 * Looks up the audio source beside it once at start and clears its play-on-creation flag, leaving
 * playback to the click handler.
 */
#include "velkin/UI/ButtonSound.h"

#include "engine/core/SceneObject.h"

namespace Velkin::UI {

void ButtonSound::OnStart() {
    _source = GetSceneObject().GetComponent<Engine::AudioSource>();
    if (Engine::AudioSource* source = _source.Get()) source->playOnCreation = false;
}

void ButtonSound::OnClick() {
    if (Engine::AudioSource* source = _source.Get()) source->Play();
}

}  // namespace Velkin::UI
