#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilderFwd.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace Engine {

// Where a virtual camera wants the real camera to be this frame.
struct CameraPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;
};

// A camera placement the CameraBrain on the main camera can cut or blend to. The live one
// is the enabled virtual camera on an active object with the highest priority; on a tie the
// one enabled (or given a new priority) most recently wins, so raising a camera to its
// rival's priority still hands it the view.
//
// Its body follows `follow` at `followOffset` (in the target's rotated space), eased with
// `damping` seconds, and writes the result to its own transform so children ride along; its
// aim looks at `lookAt` when set, else keeps the object's own rotation. The noise stage adds
// a smooth shake on top of the pose it hands out, never to its transform: `AmplitudeGain`
// scales `noisePosition` (units) and `noiseRotation` (degrees), `FrequencyGain` scales the
// base `noiseFrequency` (cycles per second of game time). A zero `noiseSeed` draws the
// shake's phases from the runtime's shared random generator.
class VirtualCamera : public Component {
public:
    int priority = 10;
    Ref<SceneObject> follow;
    Ref<SceneObject> lookAt;
    glm::vec3 followOffset{0.0f};
    float damping = 0.0f;  // seconds to close most of the gap to the target; 0 snaps
    float fieldOfView = 60.0f;
    // Seconds the brain takes to hand the view to this camera; 0 cuts (a shot from a
    // place the blend could only reach through a wall or a body), negative takes the
    // brain's own blendTime.
    float blendIn = -1.0f;
    float amplitudeGain = 0.0f;
    float frequencyGain = 1.0f;
    glm::vec3 noisePosition{0.05f};
    glm::vec3 noiseRotation{1.0f};
    float noiseFrequency = 1.0f;
    int noiseSeed = 0;

    static void Describe(TypeBuilder& type);

    int Priority() const { return priority; }
    void SetPriority(int value);

    SceneObject* Follow() const { return follow.Get(); }
    void SetFollow(SceneObject* target) { follow = target; }
    SceneObject* LookAt() const { return lookAt.Get(); }
    void SetLookAt(SceneObject* target) { lookAt = target; }

    float AmplitudeGain() const { return amplitudeGain; }
    void SetAmplitudeGain(float gain) { amplitudeGain = gain; }
    float FrequencyGain() const { return frequencyGain; }
    void SetFrequencyGain(float gain) { frequencyGain = gain; }

    // Enabled on an object active in the hierarchy.
    bool IsLive() const { return IsActiveAndEnabled(); }
    // Grows each time the camera is enabled or its priority changes: the brain orders ties by it.
    std::uint64_t Activations() const { return activations_; }

    // Moves the body toward its follow target and advances the noise by `deltaTime`
    // seconds of game time. The brain calls it on every live camera once per frame.
    void UpdateState(float deltaTime);
    // The pose after the last UpdateState, shake included.
    CameraPose Pose() const;
    // The shake alone: position offset in the camera's own axes, rotation in degrees.
    glm::vec3 NoisePositionOffset() const;
    glm::vec3 NoiseRotationOffset() const;

protected:
    void OnCreated() override;
    void OnEnabled() override;

private:
    void SeedNoise();

    std::array<float, 6> phases_{};
    int phasesSeed_ = 0;  // the noiseSeed the phases were made from; 0 when drawn at random
    bool randomDrawn_ = false;
    float noiseTime_ = 0.0f;
    std::uint64_t activations_ = 0;
};

// On the main camera's object (one per game: it also advances every live virtual camera):
// each late update places the object at the live virtual camera's pose, blending over
// `blendTime` seconds of real time when the live camera changes, so pauses and slow motion
// do not stall a hand-over; one whose straight path would pass through what the new camera
// looks at swings round it. The first live camera is cut to. It moves the object's
// transform and the CameraComponent's field of view, not the renderer, so it works headless
// and screen rays follow it; with no live virtual camera it leaves the camera where it is.
class CameraBrain : public Component {
public:
    float blendTime = 1.0f;

    static void Describe(TypeBuilder& type);

    // Empty while no virtual camera is live.
    VirtualCamera* LiveCamera() const { return live_.Get(); }
    bool IsBlending() const { return blending_; }

    // One brain step (OnLateUpdate calls it with the frame's deltas).
    void Step(float deltaTime, float unscaledDeltaTime);

protected:
    void OnLateUpdate() override;

private:
    struct Seen {
        Ref<VirtualCamera> camera;
        std::uint64_t activations;
        std::uint64_t stamp;
    };
    VirtualCamera* Choose();
    void Apply(const CameraPose& pose);

    std::vector<Seen> seen_;
    // Scratch of Step and Choose, kept so a frame allocates nothing; the walks over it
    // run no one else's code, and Choose fills it only after Step's walk has ended.
    std::vector<VirtualCamera*> cameras_;
    std::uint64_t nextStamp_ = 1;
    Ref<VirtualCamera> live_;
    CameraPose from_;
    CameraPose current_;
    float blendElapsed_ = 0.0f;
    float blendDuration_ = 0.0f;
    bool blending_ = false;
    bool arc_ = false;  // this blend goes round the new camera's look-at target
    bool hasPose_ = false;
};

}  // namespace Engine
