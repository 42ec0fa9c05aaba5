#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Audio/AudioData.h"

namespace Velkin::Audio {

// Plays a random clip of its set through the audio source on its object and, when
// looped, draws the next one as each clip ends. The source's own play-on-creation is
// switched off at start: the player decides what plays.
class AudioPlayer : public Engine::Component {
public:
    Engine::Ref<AudioData> audioResource;
    bool playOnStart = false;
    bool isLooped = false;
    // Never the same clip twice in a row; a set with fewer than two different clips
    // plays its one clip again rather than drawing forever.
    bool clipsAlwaysDifferent = false;
    Engine::Ref<Engine::AudioSource> audioSource;

    // Draws a clip and plays it; when looped, the next clip starts as this one falls
    // silent. An empty set raises the empty-list error of the random draw; a source that
    // is missing raises the unset-reference error.
    void Play();
    // Play() after `delay` seconds of game time, scheduled by name ("Play").
    void Play(float delay);
    void RandomizeClips();

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnStart() override;

private:
    // Draws and plays one clip; answers how many real seconds it sounds.
    float PlayClip();
    // Plays clip after clip, each as the one before ends, while isLooped holds.
    Engine::Routine PlayOn(float length);

    Engine::RoutineHandle loop_;
};

}  // namespace Velkin::Audio
