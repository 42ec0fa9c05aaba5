#include "engine/anim/ClipPlayback.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void ClipPlayback::Start(Ref<AnimationClip> clip, bool loop, float speed, double normalizedTime) {
    clip_ = clip;
    loop_ = loop;
    speed_ = speed;
    time_ = previous_ = normalizedTime * Length();
    fresh_ = true;
}

double ClipPlayback::Length() const {
    const AnimationClip* clip = clip_.Get();
    return clip ? clip->Length() : 1.0;
}

void ClipPlayback::Advance(float delta, std::vector<FiredEvent>* events) {
    previous_ = time_;
    const double step = static_cast<double>(delta) * speed_;
    // Time runs on past the end of a clip that does not loop (its pose and events stop
    // there), so exit times beyond 1 are still reached.
    time_ += step;
    if (const AnimationClip* clip = clip_.Get(); events && clip && (step != 0 || fresh_))
        clip->CollectEvents(previous_, time_, fresh_, loop_, *events);
    fresh_ = false;
}

float ClipPlayback::ClipTime() const {
    const double len = Length();
    if (len <= 0) return 0;
    if (!loop_) return static_cast<float>(std::clamp(time_, 0.0, len));
    double t = std::fmod(time_, len);
    if (t < 0) t += len;
    // The last instant of a pass shows the end pose, not the start of the next one.
    if (t == 0 && time_ > 0) t = len;
    return static_cast<float>(t);
}

double ClipPlayback::NormalizedTime() const {
    const double len = Length();
    return len > 0 ? time_ / len : (time_ > 0 || !fresh_ ? 1.0 : 0.0);
}

double ClipPlayback::PreviousNormalizedTime() const {
    const double len = Length();
    return len > 0 ? previous_ / len : 0.0;
}

bool ClipPlayback::Ended() const {
    if (loop_) return false;
    const double len = Length();
    return speed_ >= 0 ? time_ >= len : time_ <= 0;
}

}  // namespace Engine
