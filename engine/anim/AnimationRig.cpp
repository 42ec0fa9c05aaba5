/*
 * Turns clips into values for the transforms below a root. Binding resolves each track's path to a
 * transform and gives it a channel index; Rest, Sample and Blend then build poses by that index,
 * and Apply writes a pose back. Reset has to come first, as paths are resolved from its root.
 * Channels are only appended until the next Reset, so indices in bindings and older poses stay
 * valid, though an older pose may be shorter than the channel list.
 */
#include "engine/anim/AnimationRig.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Engine {

// Poses made before this call no longer match the channels. Clearing the reported paths lets a
// path that is still missing be logged again.
void AnimationRig::Reset(Transform& root, std::string owner) {
    root_ = Ref<Transform>(root);
    owner_ = std::move(owner);
    channels_.clear();
    clips_.clear();
    reportedPaths_.clear();
}

// Walks one name per round: "Arm/Hand" looks for the child "Arm", then for "Hand" below it. An
// empty path gives the root itself. Among siblings of the same name the first one wins, and a
// missing name ends the walk with null.
Transform* AnimationRig::Resolve(std::string_view path) const {
    Transform* at = root_.Get();
    while (at && !path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        Transform* next = nullptr;
        for (Transform* child : at->Children())
            if (child->GetSceneObject().Name() == name) {
                next = child;
                break;
            }
        at = next;
    }
    return at;
}

// Clips that animate the same property of the same object share a channel, which is what lets
// Blend mix them. The rest value is read when the channel is created and stays fixed until Reset.
int AnimationRig::ChannelFor(Transform& target, TrackProperty property) {
    for (std::size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].property == property && channels_[i].target == &target) return static_cast<int>(i);
    ChannelValue rest;
    if (property == TrackProperty::Position) rest.vector = target.LocalPosition();
    if (property == TrackProperty::Scale) rest.vector = target.LocalScale();
    if (property == TrackProperty::Rotation) rest.rotation = target.LocalRotation();
    channels_.push_back({Ref<Transform>(target), property, rest});
    return static_cast<int>(channels_.size() - 1);
}

// The returned reference holds only until another clip is bound, as clips_ may then move its
// storage. Bindings are found by clip id and not rebuilt, so a bound clip must keep its list of
// tracks until Reset.
const AnimationRig::ClipBinding& AnimationRig::BindingFor(const AnimationClip& clip) {
    for (const auto& binding : clips_)
        if (binding.clip == clip.Id()) return binding;
    ClipBinding binding{clip.Id(), {}};
    binding.channelOfTrack.reserve(clip.tracks.size());
    for (const auto& track : clip.tracks) {
        Transform* target = Resolve(track.path);
        if (!target) {
            if (reportedPaths_.insert(track.path).second)
                Log::Error(owner_ + ": the clip '" + clip.Name() + "' animates '" + track.path +
                           "', which is not an object below '" + (root_ ? root_->Name() : std::string("?")) +
                           "'; its tracks are skipped.");
            // The placeholder keeps the list parallel to the clip's tracks, which Sample relies
            // on.
            binding.channelOfTrack.push_back(-1);
            continue;
        }
        binding.channelOfTrack.push_back(ChannelFor(*target, track.property));
    }
    clips_.push_back(std::move(binding));
    return clips_.back();
}

void AnimationRig::Bind(const AnimationClip& clip) { BindingFor(clip); }

void AnimationRig::Rest(Pose& pose) const {
    pose.resize(channels_.size());
    for (std::size_t i = 0; i < channels_.size(); ++i) pose[i] = channels_[i].rest;
}

// Channels the clip does not animate keep what the pose held, so callers fill it with Rest first.
// A clip not yet bound is bound here.
void AnimationRig::Sample(const AnimationClip& clip, float clipTime, Pose& pose) {
    const ClipBinding& binding = BindingFor(clip);
    // Binding may have added channels that the caller's pose does not have yet.
    for (std::size_t i = pose.size(); i < channels_.size(); ++i) pose.push_back(channels_[i].rest);
    for (std::size_t t = 0; t < clip.tracks.size(); ++t) {
        const int channel = binding.channelOfTrack[t];
        const ClipTrack& track = clip.tracks[t];
        // A track without keys leaves the channel alone instead of writing the sampler's neutral
        // value.
        if (channel < 0 || track.keys.empty()) continue;
        ChannelValue& value = pose[static_cast<std::size_t>(channel)];
        if (track.property == TrackProperty::Rotation)
            value.rotation = track.SampleRotation(clipTime);
        else
            value.vector = track.SampleVector(clipTime);
    }
}

// The pose is filled up to all channels even at weight 0. Weight is not clamped here, so callers
// keep it at or below 1; 0.25 moves a value from 0 towards 4 to 1.
void AnimationRig::Blend(Pose& pose, const Pose& other, float weight) const {
    for (std::size_t i = pose.size(); i < channels_.size(); ++i) pose.push_back(channels_[i].rest);
    if (weight <= 0) return;
    const std::size_t n = std::min(pose.size(), other.size());
    for (std::size_t i = 0; i < n; ++i) {
        pose[i].vector = glm::mix(pose[i].vector, other[i].vector, weight);
        pose[i].rotation = glm::slerp(pose[i].rotation, other[i].rotation, weight);
    }
}

void AnimationRig::Apply(const Pose& pose) const {
    const std::size_t n = std::min(pose.size(), channels_.size());
    for (std::size_t i = 0; i < n; ++i) {
        Transform* target = channels_[i].target.Get();
        if (!target) continue;
        switch (channels_[i].property) {
            case TrackProperty::Position: target->SetLocalPosition(pose[i].vector); break;
            case TrackProperty::Rotation: target->SetLocalRotation(pose[i].rotation); break;
            case TrackProperty::Scale: target->SetLocalScale(pose[i].vector); break;
        }
    }
}

}  // namespace Engine
