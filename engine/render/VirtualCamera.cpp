#include "engine/render/VirtualCamera.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/CameraComponent.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace Engine {
namespace {

constexpr float kTau = 6.28318530718f;

// Two incommensurate sines per axis: smooth, never periodic enough to read as a wobble,
// and free of state so a seeded camera shakes the same way every run.
float SmoothNoise(float t, float phase) {
    return 0.6f * std::sin(kTau * t + phase) + 0.4f * std::sin(kTau * 2.318f * t + 1.7f * phase);
}

float Ease(float t) { return t * t * (3.0f - 2.0f * t); }

// A blend whose straight line would pass this close to what the new camera looks at goes
// round it instead: a hand-over from a first-person view to a camera facing the rider
// would otherwise fly through the rider's head.
constexpr float kArcClearance = 1.5f;

float DistanceToSegment(glm::vec3 point, glm::vec3 a, glm::vec3 b) {
    const glm::vec3 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    const float t = length2 > 0.0f ? std::clamp(glm::dot(point - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(point, a + t * ab);
}

// The point a fraction `e` of the way from `from` to `to` on a path round `pivot`: the
// direction from the pivot turns on the great circle while the distance changes evenly.
glm::vec3 AroundPivot(glm::vec3 from, glm::vec3 to, glm::vec3 pivot, float e) {
    const glm::vec3 a = from - pivot, b = to - pivot;
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-4f || lb < 1e-4f) return glm::mix(from, to, e);
    const glm::vec3 na = a / la, nb = b / lb;
    const float cosine = std::clamp(glm::dot(na, nb), -1.0f, 1.0f);
    glm::vec3 axis = glm::cross(na, nb);
    // Straight through the pivot: any turn will do; over the top reads best.
    if (glm::length(axis) < 1e-4f) axis = glm::cross(na, std::abs(na.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0));
    const glm::quat turn = glm::angleAxis(std::acos(cosine) * e, glm::normalize(axis));
    return pivot + (turn * na) * (la + (lb - la) * e);
}

}  // namespace

void VirtualCamera::Describe(TypeBuilder& type) {
    type.Field("priority", &VirtualCamera::priority)
        .Field("follow", &VirtualCamera::follow)
        .Field("lookAt", &VirtualCamera::lookAt)
        .Field("followOffset", &VirtualCamera::followOffset)
        .Field("damping", &VirtualCamera::damping)
        .Field("fieldOfView", &VirtualCamera::fieldOfView)
        .Field("blendIn", &VirtualCamera::blendIn)
        .Field("amplitudeGain", &VirtualCamera::amplitudeGain)
        .Field("frequencyGain", &VirtualCamera::frequencyGain)
        .Field("noisePosition", &VirtualCamera::noisePosition)
        .Field("noiseRotation", &VirtualCamera::noiseRotation)
        .Field("noiseFrequency", &VirtualCamera::noiseFrequency)
        .Field("noiseSeed", &VirtualCamera::noiseSeed);
}

void VirtualCamera::SetPriority(int value) {
    if (value == priority) return;
    priority = value;
    ++activations_;
}

void VirtualCamera::OnCreated() { SeedNoise(); }

void VirtualCamera::OnEnabled() { ++activations_; }

void VirtualCamera::SeedNoise() {
    // A seed given after creation (content loads first, code may set it later) still
    // takes effect on the next update.
    if (noiseSeed != 0) {
        if (phasesSeed_ == noiseSeed) return;
        phasesSeed_ = noiseSeed;
        std::mt19937 engine(static_cast<std::uint32_t>(noiseSeed));
        std::uniform_real_distribution<float> phase(0.0f, kTau);
        for (float& p : phases_) p = phase(engine);
        return;
    }
    if (phasesSeed_ == 0 && randomDrawn_) return;
    if (Runtime* runtime = Runtime::TryCurrent()) {
        for (float& p : phases_) p = runtime->GetRandom().Range(0.0f, kTau);
        randomDrawn_ = true;
        phasesSeed_ = 0;
    }
}

void VirtualCamera::UpdateState(float deltaTime) {
    SeedNoise();
    noiseTime_ += std::max(0.0f, deltaTime) * frequencyGain * noiseFrequency;
    if (const SceneObject* target = follow.Get()) {
        const Transform& targetTransform = target->GetTransform();
        const glm::vec3 goal = targetTransform.Position() + targetTransform.Rotation() * followOffset;
        Transform& body = GetTransform();
        if (damping <= 0.0f) {
            body.SetPosition(goal);
        } else {
            const float share = 1.0f - std::exp(-std::max(0.0f, deltaTime) * 4.0f / damping);
            body.SetPosition(body.Position() + (goal - body.Position()) * share);
        }
    }
}

glm::vec3 VirtualCamera::NoisePositionOffset() const {
    return amplitudeGain * noisePosition *
           glm::vec3(SmoothNoise(noiseTime_, phases_[0]), SmoothNoise(noiseTime_, phases_[1]),
                     SmoothNoise(noiseTime_, phases_[2]));
}

glm::vec3 VirtualCamera::NoiseRotationOffset() const {
    return amplitudeGain * noiseRotation *
           glm::vec3(SmoothNoise(noiseTime_, phases_[3]), SmoothNoise(noiseTime_, phases_[4]),
                     SmoothNoise(noiseTime_, phases_[5]));
}

CameraPose VirtualCamera::Pose() const {
    const Transform& body = GetTransform();
    CameraPose pose;
    pose.position = body.Position();
    pose.rotation = body.Rotation();
    if (const SceneObject* target = lookAt.Get()) {
        const glm::vec3 direction = target->GetTransform().Position() - pose.position;
        if (glm::dot(direction, direction) > 1e-10f) pose.rotation = Transform::LookRotation(direction);
    }
    pose.fieldOfView = fieldOfView;
    if (amplitudeGain != 0.0f) {
        pose.position += pose.rotation * NoisePositionOffset();
        pose.rotation = glm::normalize(pose.rotation * Transform::EulerToQuat(NoiseRotationOffset()));
    }
    return pose;
}

void CameraBrain::OnLateUpdate() {
    const Time& time = Runtime::Current().GetTime();
    Step(time.DeltaTime(), time.UnscaledDeltaTime());
}

VirtualCamera* CameraBrain::Choose() {
    Runtime::Current().Scenes().FindAll(cameras_);
    std::erase_if(seen_, [](const Seen& s) { return s.camera.IsEmpty(); });
    VirtualCamera* best = nullptr;
    std::uint64_t bestStamp = 0;
    for (VirtualCamera* camera : cameras_) {
        if (!camera->IsLive()) continue;
        auto it = std::find_if(seen_.begin(), seen_.end(), [&](const Seen& s) { return s.camera == camera; });
        if (it == seen_.end()) {
            seen_.push_back({camera, camera->Activations(), nextStamp_++});
            it = seen_.end() - 1;
        } else if (it->activations != camera->Activations()) {
            it->activations = camera->Activations();
            it->stamp = nextStamp_++;
        }
        if (!best || camera->Priority() > best->Priority() ||
            (camera->Priority() == best->Priority() && it->stamp > bestStamp)) {
            best = camera;
            bestStamp = it->stamp;
        }
    }
    return best;
}

void CameraBrain::Step(float deltaTime, float unscaledDeltaTime) {
    Runtime::Current().Scenes().FindAll(cameras_);
    for (VirtualCamera* camera : cameras_)
        if (camera->IsLive()) camera->UpdateState(deltaTime);
    VirtualCamera* chosen = Choose();
    if (!chosen) {
        live_.Reset();
        blending_ = false;
        return;
    }
    if (live_ != chosen) {
        // Blend from wherever the camera is now, so a switch in the middle of a blend
        // carries on from the blended pose instead of jumping back.
        blendDuration_ = chosen->blendIn >= 0.0f ? chosen->blendIn : blendTime;
        blending_ = hasPose_ && blendDuration_ > 0.0f;
        from_ = current_;
        blendElapsed_ = 0.0f;
        live_ = chosen;
        const SceneObject* pivot = chosen->LookAt();
        arc_ = blending_ && pivot &&
               DistanceToSegment(pivot->GetTransform().Position(), from_.position, chosen->Pose().position) < kArcClearance;
    }
    CameraPose target = chosen->Pose();
    if (blending_) {
        blendElapsed_ += std::max(0.0f, unscaledDeltaTime);
        const float t = std::clamp(blendElapsed_ / blendDuration_, 0.0f, 1.0f);
        if (t >= 1.0f) {
            blending_ = false;
        } else {
            const float e = Ease(t);
            const SceneObject* pivot = chosen->LookAt();
            target.position = arc_ && pivot ? AroundPivot(from_.position, target.position, pivot->GetTransform().Position(), e)
                                            : glm::mix(from_.position, target.position, e);
            target.rotation = glm::slerp(from_.rotation, target.rotation, e);
            target.fieldOfView = from_.fieldOfView + (target.fieldOfView - from_.fieldOfView) * e;
        }
    }
    Apply(target);
}

void CameraBrain::Apply(const CameraPose& pose) {
    current_ = pose;
    hasPose_ = true;
    Transform& transform = GetTransform();
    transform.SetPosition(pose.position);
    transform.SetRotation(pose.rotation);
    if (auto* camera = GetSceneObject().GetComponent<CameraComponent>()) camera->fieldOfView = pose.fieldOfView;
}

void CameraBrain::Describe(TypeBuilder& type) { type.Field("blendTime", &CameraBrain::blendTime); }

}  // namespace Engine
