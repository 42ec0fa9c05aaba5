/*
 * Mixes the clips in play into one pose and applies it through the rig. Play finds or adds a
 * layer, makes it current and sets the fade speed, but applies no pose itself. OnUpdate later
 * hands the frame's delta to Advance, which moves times and weights, drops faded layers, blends
 * the rest and sends events last. Both work on layers_ and the index current_, so code that erases
 * or reorders layers has to set current_ again.
 */
#include "engine/anim/ClipPlayer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

void ClipPlayer::Describe(TypeBuilder& type) { type.Field("clips", &ClipPlayer::clips); }

const ClipPlayer::Layer* ClipPlayer::Find(const Ref<AnimationClip>& clip) const {
    for (const auto& layer : layers_)
        if (layer.clip == clip) return &layer;
    return nullptr;
}

void ClipPlayer::Play(const Ref<AnimationClip>& clip, float fadeDuration) {
    const AnimationClip* c = clip.Get();
    if (!c) {
        Log::Error("ClipPlayer on '" + GetSceneObject().Name() + "': Play was given no clip.");
        return;
    }
    auto it = std::find_if(layers_.begin(), layers_.end(), [&](const Layer& l) { return l.clip == clip; });
    if (it == layers_.end()) {
        // Weight 0 lets the clip fade in; push_back may move the storage, so the iterator is taken
        // anew.
        layers_.push_back({clip, {}, 0});
        it = layers_.end() - 1;
        it->playback.Start(clip, c->loop, 1);
    } else {
        // A restarted layer keeps its weight: a clip that ended at 0.6 in the mix starts over
        // without dropping to 0.
        const bool goesOn = !it->playback.Ended() && it->weight > 0;
        if (!goesOn) it->playback.Start(clip, c->loop, 1);
    }
    current_ = static_cast<int>(it - layers_.begin());
    // Skipped before the first Bind, which goes over the layers as well.
    if (rig_.IsBound()) rig_.Bind(*c);
    if (fadeDuration > 0) {
        fadeSpeed_ = 1.0f / fadeDuration;
        return;
    }
    fadeSpeed_ = 0;
    // Moved out first because clear() destroys the element the iterator points to.
    Layer playing = std::move(*it);
    playing.weight = 1;
    layers_.clear();
    layers_.push_back(std::move(playing));
    current_ = 0;
}

void ClipPlayer::Play(std::string_view clipName, float fadeDuration) {
    for (const auto& clip : clips)
        if (const AnimationClip* c = clip.Get(); c && c->Name() == clipName) {
            Play(clip, fadeDuration);
            return;
        }
    Log::Error("ClipPlayer on '" + GetSceneObject().Name() + "': no clip '" + std::string(clipName) + "' in its clips.");
}

bool ClipPlayer::IsPlaying(const Ref<AnimationClip>& clip) const {
    if (current_ < 0 || clip.IsEmpty()) return false;
    const Layer& layer = layers_[static_cast<std::size_t>(current_)];
    return layer.clip == clip && !layer.playback.Ended();
}

void ClipPlayer::SetSpeed(float speed) {
    if (current_ >= 0) layers_[static_cast<std::size_t>(current_)].playback.SetSpeed(speed);
}

float ClipPlayer::Speed() const { return current_ >= 0 ? layers_[static_cast<std::size_t>(current_)].playback.Speed() : 1.0f; }

float ClipPlayer::Weight(const Ref<AnimationClip>& clip) const {
    const Layer* layer = Find(clip);
    return layer ? layer->weight : 0.0f;
}

double ClipPlayer::Time() const { return current_ >= 0 ? layers_[static_cast<std::size_t>(current_)].playback.Time() : 0.0; }

void ClipPlayer::Bind() {
    rig_.Reset(GetTransform(), "ClipPlayer on '" + GetSceneObject().Name() + "'");
    for (const auto& clip : clips)
        if (const AnimationClip* c = clip.Get()) rig_.Bind(*c);
    for (const auto& layer : layers_)
        if (const AnimationClip* c = layer.clip.Get()) rig_.Bind(*c);
}

void ClipPlayer::OnEnabled() { Bind(); }

void ClipPlayer::Advance(float delta) {
    fired_.clear();
    // A fadeDuration of 0.5 gives speed 2, so a delta of 0.1 moves weights by 0.2. Without a fade
    // the step is 1, which takes a weight all the way in one update.
    const float step = fadeSpeed_ > 0 ? fadeSpeed_ * delta : 1.0f;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        Layer& layer = layers_[i];
        const bool playing = static_cast<int>(i) == current_;
        layer.playback.Advance(delta, playing ? &fired_ : nullptr);
        layer.weight = playing ? std::min(1.0f, layer.weight + step) : std::max(0.0f, layer.weight - step);
    }
    // Clips that have faded out leave the mix.
    const Ref<AnimationClip> playingClip = current_ >= 0 ? layers_[static_cast<std::size_t>(current_)].clip : Ref<AnimationClip>();
    // Erasing shifts the indexes, so the current layer is found again by its clip. Play keeps one
    // layer per clip, which makes that match unique.
    std::erase_if(layers_, [&](const Layer& l) { return l.weight <= 0 && !(l.clip == playingClip); });
    current_ = -1;
    for (std::size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].clip == playingClip) current_ = static_cast<int>(i);

    // The mix is normalised: weights that do not add up to 1 (a fade interrupted by
    // another) share the pose among the clips in it.
    rig_.Rest(pose_);
    // A layer is blended by its share of the total so far: weights 0.75 and 0.25 give factors 1
    // and 0.25. A lone layer at 0.2 gets factor 1, so it is not mixed with the rest pose.
    float total = 0;
    for (const auto& layer : layers_) {
        const AnimationClip* clip = layer.clip.Get();
        if (!clip || layer.weight <= 0) continue;
        rig_.Rest(other_);
        rig_.Sample(*clip, layer.playback.ClipTime(), other_);
        total += layer.weight;
        rig_.Blend(pose_, other_, layer.weight / total);
    }
    rig_.Apply(pose_);
    if (const AnimationClip* clip = playingClip.Get(); clip && !fired_.empty()) {
        // May destroy this component: nothing may follow.
        events_.Send(*this, fired_, clip->Name());
    }
}

void ClipPlayer::OnUpdate() {
    if (!rig_.IsBound()) Bind();
    const float delta = Runtime::Current().GetTime().DeltaTime();
    if (delta == 0 || layers_.empty()) return;
    Advance(delta);
}

}  // namespace Engine
