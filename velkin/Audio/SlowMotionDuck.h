#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"

namespace Velkin::Audio {

// Lowers the audio source on its object while the game runs slowed down and brings it
// back after, so the music holds its breath with the picture instead of playing on at
// full volume through an attack or a blast. It follows the engine's time scale rather
// than any one controller: whatever slows the game ducks the music, in every scene the
// music survives into. The dip eases in real time, so a jump of the time scale (a win
// sets it straight back to 1) is heard as a short swell, never a step. A time scale of 0
// (a pause) holds the dip where it stands.
class SlowMotionDuck : public Engine::Component {
public:
    // The share of the source's volume left at the deepest slow motion.
    float _duckedVolume = 0.5f;
    // At this time scale or below the dip is deepest; between it and 1 the share rises
    // in proportion, so the music dips as the game eases into slow motion.
    float _slowTimeScale = 0.25f;
    // How quickly the volume follows, per real second: at 8 it covers most of the way
    // in a quarter of a second.
    float _fadeRate = 8.0f;

    static void Describe(Engine::TypeBuilder& type);

    // The share of the source's own volume it plays at now (1: not ducked).
    float Share() const { return share_; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    float TargetShare(float timeScale) const;

    Engine::Ref<Engine::AudioSource> source_;
    float fullVolume_ = 1.0f;  // the source's volume as content set it
    float share_ = 1.0f;
};

}  // namespace Velkin::Audio
