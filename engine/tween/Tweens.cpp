/*
 * Makes tweens of a Transform's position, rotation and scale, and offers the service's general
 * calls as free functions. Vector3 builds the getter and setter of one three-part property and
 * hands them to a callable that decides which sort of tween they become: plain, punch, shake or
 * jump. Quaternion rotations build their own pair. Calls go to the service of the current runtime,
 * so one must be installed before any of them is used.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Runtime.h"

namespace Engine::Tweens {

// Looked up on each call and never cached, so the functions below follow a change of the current
// runtime.
TweenService& Service() { return TweenService::Require(); }

namespace {

using V3 = TweenValueTraits<glm::vec3>;

// Getter and setter of one transform property. The setter only runs after the service
// has checked that the transform is still alive.
template <auto Get, auto Set, class Create>
Tween Vector3(Transform& t, float duration, Create create) {
    // The accessors are template arguments and take no room in the lambdas, which capture just
    // this pointer. The setter thus fits the 8 bytes inside the hot record. The transform's id
    // goes along as the target, since the pointer alone cannot tell whether the object still
    // lives.
    Transform* p = &t;
    return create(TweenGetter([p] { return V3::ToValue((p->*Get)()); }),
                  [p](const TweenValue& v) { (p->*Set)(V3::FromValue(v)); }, duration, t.Id());
}

Tween MoveWith(Transform& t, const glm::vec3& end, float duration, bool local) {
    // Capturing by reference is enough, because create runs before this function returns; only the
    // getter and setter outlive the call. The setter is taken as auto since each pair of accessors
    // gives a lambda of its own type, and keeping that type lets the service choose where to store
    // it.
    auto create = [&](TweenGetter g, auto s, float d, ObjectId id) {
        // Three lanes are enough for a vector; the fourth stays 0.
        return Service().CreateValue(std::move(g), std::move(s), V3::ToValue(end), d, id, 3);
    };
    // The accessors are fixed at compile time, so the choice of space has to be a choice between
    // two instantiations.
    return local ? Vector3<&Transform::LocalPosition, &Transform::SetLocalPosition>(t, duration, create)
                 : Vector3<&Transform::Position, &Transform::SetPosition>(t, duration, create);
}

Tween RotateWith(Transform& t, const glm::vec3& endEuler, float duration, RotateMode mode, bool local) {
    Transform* p = &t;
    TweenService& service = Service();
    // The three angles are interpolated as separate numbers, so a linear run from 0 to 720 passes
    // 180, 360 and 540. A quaternion end could not hold those turns, since 720 degrees is the same
    // orientation as 0.
    if (mode == RotateMode::FullTurns) {
        auto create = [&](TweenGetter g, auto s, float d, ObjectId id) {
            return service.CreateValue(std::move(g), std::move(s), V3::ToValue(endEuler), d, id, 3);
        };
        return local ? Vector3<&Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles>(t, duration, create)
                     : Vector3<&Transform::EulerAngles, &Transform::SetEulerAngles>(t, duration, create);
    }
    using Q = TweenValueTraits<glm::quat>;
    // Vector3 does not fit here, because it converts through glm::vec3 while these accessors work
    // with quaternions. The end is still passed as Euler degrees, and the service turns it into a
    // quaternion when the tween starts.
    if (local)
        return service.CreateRotation(TweenGetter([p] { return Q::ToValue(p->LocalRotation()); }),
                                      [p](const TweenValue& v) { p->SetLocalRotation(Q::FromValue(v)); },
                                      endEuler, duration, t.Id());
    return service.CreateRotation(TweenGetter([p] { return Q::ToValue(p->Rotation()); }),
                                  [p](const TweenValue& v) { p->SetRotation(Q::FromValue(v)); }, endEuler,
                                  duration, t.Id());
}

template <auto Get, auto Set>
Tween PunchWith(Transform& t, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    // Vector3 knows nothing of the punch settings; this lambda adds them and puts the arguments
    // into the order CreatePunch expects, with the duration ahead of vibrato and elasticity.
    return Vector3<Get, Set>(t, duration, [&](TweenGetter g, auto s, float d, ObjectId id) {
        return Service().CreatePunch(std::move(g), std::move(s), punch, d, vibrato, elasticity, id);
    });
}

template <auto Get, auto Set>
Tween ShakeWith(Transform& t, float duration, const glm::vec3& strength, int vibrato, float randomness, bool fadeOut) {
    return Vector3<Get, Set>(t, duration, [&](TweenGetter g, auto s, float d, ObjectId id) {
        // CreateShake takes the strength before the duration, the reverse of this function's own
        // order.
        return Service().CreateShake(std::move(g), std::move(s), strength, d, vibrato, randomness, fadeOut, id);
    });
}

}  // namespace

// The last argument picks the space: false moves Position, true moves LocalPosition. The end must
// be given in that same space.
Tween Move(Transform& transform, const glm::vec3& end, float duration) { return MoveWith(transform, end, duration, false); }
Tween MoveLocal(Transform& transform, const glm::vec3& end, float duration) {
    return MoveWith(transform, end, duration, true);
}

Tween Rotate(Transform& transform, const glm::vec3& endEuler, float duration, RotateMode mode) {
    return RotateWith(transform, endEuler, duration, mode, false);
}
// Both modes work in local space here, through LocalEulerAngles for full turns and LocalRotation
// for the shortest path.
Tween RotateLocal(Transform& transform, const glm::vec3& endEuler, float duration, RotateMode mode) {
    return RotateWith(transform, endEuler, duration, mode, true);
}

// The number is spread over all three axes, so 2 becomes (2, 2, 2). The explicit glm::vec3 selects
// the other overload, without which this one would call itself.
Tween Scale(Transform& transform, float end, float duration) { return Scale(transform, glm::vec3(end), duration); }
Tween Scale(Transform& transform, const glm::vec3& end, float duration) {
    return Vector3<&Transform::LocalScale, &Transform::SetLocalScale>(
        transform, duration, [&](TweenGetter g, auto s, float d, ObjectId id) {
            return Service().CreateValue(std::move(g), std::move(s), V3::ToValue(end), d, id, 3);
        });
}

// The kick is added to LocalPosition, while ShakePosition works on Position; the same vector can
// therefore point in different directions under a rotated parent.
Tween PunchPosition(Transform& transform, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    return PunchWith<&Transform::LocalPosition, &Transform::SetLocalPosition>(transform, punch, duration, vibrato,
                                                                              elasticity);
}
Tween PunchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    return PunchWith<&Transform::LocalScale, &Transform::SetLocalScale>(transform, punch, duration, vibrato, elasticity);
}
// The punch is in Euler degrees, added to each local angle as a number and not composed as a
// rotation.
Tween PunchRotation(Transform& transform, const glm::vec3& punchEuler, float duration, int vibrato, float elasticity) {
    return PunchWith<&Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles>(transform, punchEuler, duration,
                                                                                    vibrato, elasticity);
}

// The strength scales each axis separately, so a zero component keeps the shake off that axis.
Tween ShakePosition(Transform& transform, float duration, const glm::vec3& strength, int vibrato, float randomness,
                    bool fadeOut) {
    return ShakeWith<&Transform::Position, &Transform::SetPosition>(transform, duration, strength, vibrato, randomness,
                                                                    fadeOut);
}
// The offset is added to the scale and does not multiply it: a strength of 0.5 can take a scale of
// 2 to anywhere between 1.5 and 2.5.
Tween ShakeScale(Transform& transform, float duration, const glm::vec3& strength, int vibrato, float randomness,
                 bool fadeOut) {
    return ShakeWith<&Transform::LocalScale, &Transform::SetLocalScale>(transform, duration, strength, vibrato,
                                                                        randomness, fadeOut);
}
Tween ShakeRotation(Transform& transform, float duration, const glm::vec3& strengthEuler, int vibrato, float randomness,
                    bool fadeOut) {
    return ShakeWith<&Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles>(transform, duration, strengthEuler,
                                                                                    vibrato, randomness, fadeOut);
}

// One flag picks the space for reading the start and writing the result, so the end and the hops
// belong to that space as well. As in MoveWith, the captured references are used only during this
// call.
Tween JumpTo(Transform& transform, const glm::vec3& end, float power, int jumps, float duration, bool local) {
    auto create = [&](TweenGetter g, auto s, float d, ObjectId id) {
        return Service().CreateJump(std::move(g), std::move(s), end, power, jumps, d, id);
    };
    return local ? Vector3<&Transform::LocalPosition, &Transform::SetLocalPosition>(transform, duration, create)
                 : Vector3<&Transform::Position, &Transform::SetPosition>(transform, duration, create);
}

Sequence NewSequence() { return Service().CreateSequence(); }
// The callback is taken by value and moved on, so the service ends up with it without another
// copy.
Tween DelayedCall(float delay, TweenCallback callback, bool unscaled) {
    return Service().DelayedCall(delay, std::move(callback), unscaled);
}
int KillAll(bool complete) { return Service().KillAll(complete); }
void Clear() { Service().Clear(); }
int Kill(std::string_view id, bool complete) { return Service().Kill(id, complete); }
int Kill(int id, bool complete) { return Service().Kill(id, complete); }
int Complete(std::string_view id) { return Service().Complete(id); }
int Restart(std::string_view id) { return Service().Restart(id); }
bool IsTweening(std::string_view id) { return Service().IsTweening(id); }
// Negative and non-finite steps need no check here, since the service turns them into 0.
void ManualUpdate(float delta, float unscaledDelta) { Service().ManualUpdate(delta, unscaledDelta); }

}  // namespace Engine::Tweens
