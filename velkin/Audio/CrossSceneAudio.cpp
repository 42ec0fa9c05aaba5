#include "velkin/Audio/CrossSceneAudio.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace Velkin::Audio {

void CrossSceneAudio::OnCreated() {
    AudioPlayer::OnCreated();
    RemoveDuplicates();
    if (GetSceneObject().IsBeingDestroyed()) return;
    // Only the music's own object survives: kept where it sits, it would carry its whole
    // hierarchy (a level's shared services) into the next scene beside that scene's own.
    GetTransform().SetParent(nullptr, true);
    Engine::Runtime::Current().Scenes().KeepAcrossLoads(GetSceneObject());
}

void CrossSceneAudio::OnStart() {
    if (!GetSceneObject().IsBeingDestroyed()) AudioPlayer::OnStart();
}

void CrossSceneAudio::RemoveDuplicates() {
    const std::vector<CrossSceneAudio*> found = Engine::Runtime::Current().Scenes().FindAll<CrossSceneAudio>();
    if (found.size() < 2) return;
    CrossSceneAudio* doomed = found[0] == this ? found[0] : found[1];
    Engine::Destroy(doomed->GetSceneObject());
}

}  // namespace Velkin::Audio
