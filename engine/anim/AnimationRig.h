#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Engine {

// The value of one animated channel: a vector for positions and scales, a rotation for
// rotations (the other member is unused).
struct ChannelValue {
    glm::vec3 vector{0};
    glm::quat rotation{1, 0, 0, 0};
};

// One value per channel of a rig, in the rig's channel order.
using Pose = std::vector<ChannelValue>;

// The transforms below an animated root that a set of clips moves, one channel per
// (object, property). Channels keep the value their transform had when it was bound,
// so a clip that leaves a channel alone blends against that rest value rather than
// against whatever another clip left there.
class AnimationRig {
public:
    // Forgets every binding and binds again below `root`; `owner` names the animating
    // component in error lines.
    void Reset(Transform& root, std::string owner);
    bool IsBound() const { return !root_.IsEmpty(); }

    // Resolves the clip's paths (once per clip). A path that names no object writes one
    // error line and its tracks are skipped.
    void Bind(const AnimationClip& clip);

    std::size_t ChannelCount() const { return channels_.size(); }
    // Fills `pose` with the rest values.
    void Rest(Pose& pose) const;
    // Overwrites the channels the clip animates with its values at `clipTime`.
    void Sample(const AnimationClip& clip, float clipTime, Pose& pose);
    // Moves `pose` towards `other` by `weight` (0 keeps pose, 1 gives other).
    void Blend(Pose& pose, const Pose& other, float weight) const;
    // Writes the pose to the bound transforms (destroyed ones are skipped).
    void Apply(const Pose& pose) const;

private:
    struct Channel {
        Ref<Transform> target;
        TrackProperty property;
        ChannelValue rest;
    };
    struct ClipBinding {
        ObjectId clip;
        std::vector<int> channelOfTrack;  // -1: skipped
    };

    const ClipBinding& BindingFor(const AnimationClip& clip);
    Transform* Resolve(std::string_view path) const;
    int ChannelFor(Transform& target, TrackProperty property);

    Ref<Transform> root_;
    std::string owner_;
    std::vector<Channel> channels_;
    std::vector<ClipBinding> clips_;
    std::set<std::string, std::less<>> reportedPaths_;
};

}  // namespace Engine
