#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/Tween.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin {

// One thrown newspaper. It flies guided (a jump tween to the aimed point) or free (a
// force along the camera ray) until its first contact, then falls as an ordinary body.
// It stays a live hit for a tenth of a second of game time after that, so whatever it
// bounces into afterwards is not knocked out by a paper that has already landed. A
// FadeoutLifetimer on the paper, switched off in content, is switched on at the first
// contact, so that the paper fades away as its time after touching runs out.
class Paper : public Utilities::SmartScript {
public:
    // A jump throw's flight time, in seconds of game time per unit of distance.
    static constexpr float kSecondsPerUnit = 0.03f;

    // The paper in a contact, whether the collider that touched is the paper's own or
    // belongs to its body; null when no paper took part.
    static Paper* Of(const Engine::Collision& collision);

    float _speed = 0;
    Engine::ForceMode _forceMode = Engine::ForceMode::Impulse;
    Engine::Ref<Engine::TrailRenderer> trail;
    float _lifetimeAfterTouch = 0;
    bool _lookToDirection = false;  // content key "_LookToDirection"
    Engine::Ref<Engine::Rigidbody> _rb;

    // Straight throw along a world direction (a unit vector).
    void Init(const glm::vec3& direction);
    // Jump throw to a world point: 0.03 s of game time per unit of distance, an arc of
    // 1% of the distance but never above 0.1.
    void ThrowToPoint(const glm::vec3& targetPoint);
    // Ends the guided flight where it stands and hands the paper to physics.
    void MakeDynamic();
    void DeactivatePaper() { _isActive = false; }
    // -1 or +1 with equal chance.
    static int GetRandomSign();

    // Still counts as a live hit (enemies ignore a paper that has landed).
    bool isActive() const { return _isActive; }
    const Engine::Tween& TweenAnim() const { return _tweenAnim; }

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnCollisionBegin(const Engine::Collision& collision) override;

private:
    void AddRandomTorque();

    bool _isActive = true;
    Engine::Tween _tweenAnim;
};

}  // namespace Velkin
