#pragma once

#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Audio/AudioPlayer.h"

namespace Velkin::Audio {

// Music that plays on across levels: it survives scene loads, and the copy in each newly
// loaded scene removes itself so the one already playing carries on without a restart.
class CrossSceneAudio : public AudioPlayer {
public:
    // Of two or more in the loaded scenes, removes this one's object when it is the first
    // found, else the second one found.
    void RemoveDuplicates();

    static void Describe(Engine::TypeBuilder& type) { AudioPlayer::Describe(type); }

protected:
    void OnCreated() override;
    // A copy that removed itself never starts: its music would sound until the frame ends.
    void OnStart() override;
};

}  // namespace Velkin::Audio
