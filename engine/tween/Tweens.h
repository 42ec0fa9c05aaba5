#pragma once

// Tweening: values that move over time by themselves.
//
//   runtime.AddService<Engine::TweenService>();          // once, when the game starts
//
//   using namespace Engine;
//   Transform& box = object.GetTransform();
//   Tweens::Move(box, {0, 2, 0}, 0.5f).SetEase(Ease::OutBack).SetLoops(2, LoopType::Yoyo);
//   Tweens::To([&] { return volume; }, [&](float v) { volume = v; }, 0.0f, 1.0f)
//       .SetUnscaledTime()
//       .OnComplete([&] { music.Stop(); });
//   Sequence s = Tweens::NewSequence()
//       .Append(Tweens::Scale(box, 1.2f, 0.1f))
//       .Append(Tweens::Scale(box, 1.0f, 0.1f))
//       .AppendCallback([] { Log::Info("popped"); });
//   Tweens::DelayedCall(2.0f, [] { /* two real seconds later */ });
//   Tweens::KillAll();                                    // e.g. when leaving a scene
//
// A Tween is a small handle: keep it, query it, kill it; once the tween is gone the
// handle does nothing. Tweens start on their own (after the delay) and remove themselves
// when complete, unless SetAutoKill(false) keeps them for Restart or PlayBackwards. The
// start value is read on the first update, so relative ends and sequences of moves on
// one transform chain up. Transform shortcuts stop quietly once the object is destroyed;
// for other tweens, SetTarget(ref) does the same.
//
// Getters, setters and callbacks are stored without heap allocation when their captures
// fit 32 bytes (a setter of up to 8 bytes, such as one pointer, also costs no extra
// memory traffic per frame); larger ones still work at the cost of an allocation each.
//
// Punch and shake shortcuts act on local position, local scale and local Euler angles,
// except ShakePosition, which shakes the world position.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Color.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenOptions.h"
#include "engine/tween/TweenService.h"
#include "engine/tween/TweenValue.h"

namespace Engine::Tweens {

// The current runtime's tween service; raises Engine::Error when none is installed.
TweenService& Service();

namespace Detail {

template <class T, class G>
TweenGetter WrapGetter(G getter) {
    return TweenGetter([g = std::move(getter)]() mutable { return TweenValueTraits<T>::ToValue(g()); });
}
// Kept as its own closure type so that a setter with small captures is stored inline.
template <class T, class S>
auto WrapSetter(S setter) {
    return [s = std::move(setter)](const TweenValue& v) mutable { s(TweenValueTraits<T>::FromValue(v)); };
}
template <class T>
constexpr int kLanes = std::is_same_v<T, float> ? 1 : std::is_same_v<T, glm::vec2> ? 2 : std::is_same_v<T, glm::vec3> ? 3 : 4;
template <class G>
using ValueOf = std::remove_cvref_t<std::invoke_result_t<G&>>;

}  // namespace Detail

// A value of type float, glm::vec2/3/4, Color or glm::quat (shortest way) from what
// `getter` answers at the start to `end`.
template <class G, class S, class T = Detail::ValueOf<G>>
Tween To(G getter, S setter, const std::type_identity_t<T>& end, float duration) {
    TweenService& service = Service();
    if constexpr (std::is_same_v<T, glm::quat>) {
        return service.CreateRotation(Detail::WrapGetter<T>(std::move(getter)), Detail::WrapSetter<T>(std::move(setter)),
                                      Transform::QuatToEuler(end), duration);
    } else {
        return service.CreateValue(Detail::WrapGetter<T>(std::move(getter)), Detail::WrapSetter<T>(std::move(setter)),
                                   TweenValueTraits<T>::ToValue(end), duration, {}, Detail::kLanes<T>);
    }
}

// A colour's alpha only; red, green and blue keep what they were at the start.
template <class G, class S>
Tween ToAlpha(G getter, S setter, float alpha, float duration) {
    return Service().CreateAlpha(Detail::WrapGetter<Color>(std::move(getter)), Detail::WrapSetter<Color>(std::move(setter)),
                                 alpha, duration);
}

// A quaternion value towards Euler degrees, the shortest way.
template <class G, class S>
Tween ToRotation(G getter, S setter, const glm::vec3& endEuler, float duration) {
    return Service().CreateRotation(Detail::WrapGetter<glm::quat>(std::move(getter)),
                                    Detail::WrapSetter<glm::quat>(std::move(setter)), endEuler, duration);
}

// Shapes on a glm::vec3 value; punch and shake end on the start value, jump on `end`.
template <class G, class S>
Tween Punch(G getter, S setter, const glm::vec3& punch, float duration, int vibrato = 10, float elasticity = 1) {
    return Service().CreatePunch(Detail::WrapGetter<glm::vec3>(std::move(getter)),
                                 Detail::WrapSetter<glm::vec3>(std::move(setter)), punch, duration, vibrato, elasticity);
}
template <class G, class S>
Tween Shake(G getter, S setter, float duration, const glm::vec3& strength, int vibrato = 10, float randomness = 90,
            bool fadeOut = true) {
    return Service().CreateShake(Detail::WrapGetter<glm::vec3>(std::move(getter)),
                                 Detail::WrapSetter<glm::vec3>(std::move(setter)), strength, duration, vibrato, randomness,
                                 fadeOut);
}
template <class G, class S>
Tween Jump(G getter, S setter, const glm::vec3& end, float power, int jumps, float duration) {
    return Service().CreateJump(Detail::WrapGetter<glm::vec3>(std::move(getter)),
                                Detail::WrapSetter<glm::vec3>(std::move(setter)), end, power, jumps, duration);
}

// --- transforms; each tween is bound to the transform and dies with it
Tween Move(Transform& transform, const glm::vec3& end, float duration);
Tween MoveLocal(Transform& transform, const glm::vec3& end, float duration);
// Euler degrees; RotateMode::FullTurns goes the whole way (0 -> 720 turns twice).
Tween Rotate(Transform& transform, const glm::vec3& endEuler, float duration, RotateMode mode = RotateMode::Shortest);
Tween RotateLocal(Transform& transform, const glm::vec3& endEuler, float duration, RotateMode mode = RotateMode::Shortest);
Tween Scale(Transform& transform, float end, float duration);  // local scale, all three axes
Tween Scale(Transform& transform, const glm::vec3& end, float duration);
Tween PunchPosition(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchRotation(Transform& transform, const glm::vec3& punchEuler, float duration, int vibrato = 10,
                    float elasticity = 1);
Tween ShakePosition(Transform& transform, float duration, const glm::vec3& strength, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);
Tween ShakeScale(Transform& transform, float duration, const glm::vec3& strength, int vibrato = 10, float randomness = 90,
                 bool fadeOut = true);
Tween ShakeRotation(Transform& transform, float duration, const glm::vec3& strengthEuler, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);
// Hops along the straight line to `end`, `power` high; world position unless `local`.
Tween JumpTo(Transform& transform, const glm::vec3& end, float power, int jumps, float duration, bool local = false);

// --- sequences, delayed calls and everything at once
Sequence NewSequence();
// Calls `callback` after `delay` seconds, real time unless `unscaled` is false.
Tween DelayedCall(float delay, TweenCallback callback, bool unscaled = true);
int KillAll(bool complete = false);
void Clear();
int Kill(std::string_view id, bool complete = false);
int Kill(int id, bool complete = false);
int Complete(std::string_view id);
int Restart(std::string_view id);
bool IsTweening(std::string_view id);
void ManualUpdate(float delta, float unscaledDelta);

}  // namespace Engine::Tweens
