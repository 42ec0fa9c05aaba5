#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeBuilderFwd.h"

namespace Velkin::Audio {

// Hands the music over between scenes that play different tracks. CrossSceneAudio keeps
// the music that plays through a load and removes the loaded scene's own copy; with this
// component on the copy, a scene whose track differs takes over instead: the music
// playing fades out over `_fadeTime` real seconds and goes, while this scene's fades in
// over the same time (equal power, so the sum holds its loudness). A scene with the track
// that plays already changes nothing (a restarted level keeps its music going).
//
// On the music object it comes after an AudioSource and a SlowMotionDuck (which takes the
// content's volume as its own when it starts) and before the CrossSceneAudio, which must
// not see the outgoing music as a duplicate. A pause (time scale 0) holds a fade where it
// stands.
class MusicHandover : public Engine::Component {
public:
    float _fadeTime = 1.5f;

    static void Describe(Engine::TypeBuilder& type);

    // Leaves the music to a newcomer: this object's CrossSceneAudio goes at once, the
    // source fades out over `seconds` and the object is removed.
    void Retire(float seconds);
    bool IsTakingOver() const { return _takingOver; }
    bool IsRetiring() const { return _retiring; }

protected:
    void OnCreated() override;
    void OnStart() override;

private:
    // From silence to the source's volume (fading in) or from it to silence (out).
    Engine::Routine Fade(float seconds, bool in);

    Engine::Ref<Engine::AudioSource> _source;
    bool _takingOver = false;
    bool _retiring = false;
};

}  // namespace Velkin::Audio
