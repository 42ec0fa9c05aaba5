#pragma once

#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationRig.h"
#include "engine/anim/ClipEventSender.h"
#include "engine/anim/ClipPlayback.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {

class TypeBuilder;

// Plays clips directly, without a state machine, cross-fading at a fixed speed: Play
// fades the clip in and every other clip out by 1/fadeDuration of full weight per second
// of game time, so a clip that is already half in needs only half the time. Clips of
// `clips` are bound when the player is enabled; others are bound on first play. Clip
// events of the clip played last call members of this object's components by name.
class ClipPlayer : public Component {
public:
    std::vector<Ref<AnimationClip>> clips;

    static void Describe(TypeBuilder& type);

    // A clip that is playing goes on where it is, one still fading out fades back in
    // from where it is, and one that has ended or is not in the mix starts at its
    // beginning at speed 1. An empty clip writes an error line and changes nothing.
    void Play(const Ref<AnimationClip>& clip, float fadeDuration = 0);
    // A clip of `clips` by its asset name.
    void Play(std::string_view clipName, float fadeDuration = 0);

    // The clip was played last and has not ended (a looping clip never ends).
    bool IsPlaying(const Ref<AnimationClip>& clip) const;
    // Speed of the clip played last (1 when nothing plays).
    void SetSpeed(float speed);
    float Speed() const;
    // Weight of the clip in the mix, 0 when it is not in it.
    float Weight(const Ref<AnimationClip>& clip) const;
    // Time of the clip played last, in seconds since its start.
    double Time() const;

protected:
    void OnEnabled() override;
    void OnUpdate() override;

private:
    struct Layer {
        Ref<AnimationClip> clip;
        ClipPlayback playback;
        float weight = 0;
    };

    const Layer* Find(const Ref<AnimationClip>& clip) const;
    void Bind();
    void Advance(float delta);

    AnimationRig rig_;
    ClipEventSender events_;
    std::vector<Layer> layers_;
    int current_ = -1;
    float fadeSpeed_ = 0;  // weight per second; 0: no fade, at once
    Pose pose_, other_;
    std::vector<FiredEvent> fired_;
};

}  // namespace Engine
