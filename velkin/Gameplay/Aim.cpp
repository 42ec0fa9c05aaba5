/*
 * Gives a target a random value at start, shows it on the label and files its hit record with the
 * scene's tracker. A newspaper contact or a direct call to Pick then marks that record, releases
 * the effects, removes the object and sends the value off as flying icons. The record is shared,
 * so the tracker can still read it once the target is gone.
 */
#include "velkin/Gameplay/Aim.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/SphereCollider.h"
#include "engine/services/Haptics.h"
#include "velkin/UI/FlyingUISpawner.h"
#include "velkin/Utilities/DMath.h"
#include "velkin/Utilities/LazySugar.h"
#include "velkin/UI/NumberText.h"

namespace Velkin {

void Aim::Describe(Engine::TypeBuilder& type) {
    type.Field("_hitEffect", &Aim::_hitEffect).Field("_reward", &Aim::_reward).Field("_label", &Aim::_label);
}

void Aim::OnStart() {
    // Drawn once and kept, so the number on the label is the number paid out.
    _calcReward = Utilities::DMath::RandomInt(_reward);
    if (Engine::CanvasText* label = _label.Get()) label->SetText(UI::NumberText::PlusSign(std::to_string(_calcReward)));
    if (auto* tracker = Utilities::LazySugar::FindLazy<AimProgressionTracker>()) tracker->Register(*this);
    EnlargeFarHitSphere();
}

void Aim::EnlargeFarHitSphere() {
    const float x = GetTransform().Position().x;
    // Both comparisons are strict. At x = -11 the radius stays as it is, at -12 it grows to 1.2
    // times, and at -14 both steps apply, giving 1.44 times.
    if (!(x < kFarLine)) return;
    auto* sphere = Get<Engine::SphereCollider>(false);
    sphere->SetRadius(sphere->Radius() * kFarSphereGrowth);
    if (x < kFartherLine) sphere->SetRadius(sphere->Radius() * kFarSphereGrowth);
}

void Aim::OnInteract(Paper&) { Pick(); }

void Aim::Pick() {
    _record->isHit = true;
    if (auto* haptics = Engine::Runtime::Current().FindService<Engine::HapticService>())
        haptics->Pulse(Engine::HapticPreset::Light);
    if (Engine::SceneObject* effect = _hitEffect.Get()) {
        // Detached before the target is destroyed, since a child would be removed together with
        // its parent.
        effect->GetTransform().SetParent(nullptr, true);
        effect->SetActive(true);
    }
    // The removal waits for the end of the frame, so asking for it first changes nothing
    // for the payout below, and a scene without a spawner still loses the target.
    const glm::vec3 position = GetTransform().Position();
    Engine::Destroy(GetSceneObject());
    Find<FlyingUISpawner>(false)->Spawn(position, _calcReward);
}

}  // namespace Velkin
