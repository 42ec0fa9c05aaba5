/*
 * Prepares a breakable object with its reward label and breaks it on the first paper contact or
 * direct call. OnStart places the label above the first main collider, draws its value and shows
 * the intact model. Distruct then swaps the models, scatters the pieces where that applies,
 * triggers the label and schedules the removal. _isTouched makes the break a one-time event.
 */
#include "velkin/Gameplay/Distructible.h"

#include <string>

#include "engine/content/Instantiate.h"
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "velkin/Gameplay/Paper.h"
#include "velkin/Utilities/ActivationSugar.h"
#include "velkin/Utilities/DMath.h"

namespace Velkin::Gameplay {

namespace {

// The quaternion constructor takes w first, so this is the identity rotation.
const glm::quat kNoRotation(1, 0, 0, 0);

}  // namespace

void Distructible::Describe(Engine::TypeBuilder& type) {
    type.Field("_wholeObject", &Distructible::_wholeObject)
        .Field("_brokenObject", &Distructible::_brokenObject)
        .Field("_mainColliders", &Distructible::_mainColliders)
        .Field("_rewardCount", &Distructible::_rewardCount)
        .Field("_showRewardCanvas", &Distructible::_showRewardCanvas)
        .Field("_rewardCanvasOffset", &Distructible::_rewardCanvasOffset)
        .Field("_useExplosiveOnDestruct", &Distructible::_useExplosiveOnDestruct)
        .Method("Distruct", &Distructible::Distruct);
}

void Distructible::OnStart() {
    gs = GameplaySettings::Instance();
    Engine::Collider* first = _mainColliders.empty() ? nullptr : _mainColliders.front().Get();
    // Only the first entry is required; Distruct skips later entries that are empty.
    if (!first)
        throw Engine::Error("'" + GetSceneObject().Name() +
                            "' has no main collider to place its reward label above: list the intact model's colliders "
                            "in _mainColliders.");

    // The top centre of the intact model, offset.
    const Engine::WorldBounds box = first->Bounds();
    // With a box centred at height 1, a height of 2 and an offset of 0.5, the label sits at 1 + 1
    // + 0.5 = 2.5.
    const glm::vec3 labelPosition = box.Center() + glm::vec3(0, box.Size().y * 0.5f, 0) + _rewardCanvasOffset;

    Engine::SceneObject* prefab = gs ? gs->rewardsSettings.rewardPrefab.Get() : nullptr;
    if (!prefab) {
        // Logged and not thrown: the object still breaks as usual, only without a reward.
        Engine::Log::Error("'" + GetSceneObject().Name() +
                           "' pays nothing: the gameplay settings name no rewardsSettings.rewardPrefab.");
    } else {
        Engine::SceneObject& label = Engine::Instantiate(*prefab, labelPosition, kNoRotation);
        // The label was created at a world position, so it keeps that placement when it becomes a
        // child.
        label.GetTransform().SetParent(&GetTransform(), true);
        _reward = label.GetComponentInChildren<Reward>();
        if (Reward* reward = _reward.Get())
            reward->Init(_showRewardCanvas, Utilities::DMath::RandomInt(_rewardCount));
        else
            Engine::Log::Error("The reward label template '" + prefab->Name() + "' carries no Reward.");
    }

    // Sets the starting state explicitly, whichever of the two models the template was saved with
    // active.
    Utilities::ActivationSugar::On(_wholeObject.Get());
    Utilities::ActivationSugar::Off(_brokenObject.Get());
}

// Any paper counts, even one that has landed: glass breaks under litter too.
void Distructible::OnCollisionBegin(const Engine::Collision& collision) {
    if (Paper::Of(collision)) Distruct();
}

void Distructible::Distruct() {
    if (_isTouched) return;
    // Set before anything else happens, so several contacts in quick succession break and pay
    // once.
    _isTouched = true;

    // The intact shape stops colliding before the broken model appears, so the pieces do not start
    // out inside it.
    for (const auto& ref : _mainColliders)
        if (Engine::Collider* collider = ref.Get()) collider->SetEnabled(false);
    Utilities::ActivationSugar::Off(_wholeObject.Get());
    Utilities::ActivationSugar::On(_brokenObject.Get());

    // Comes after the broken model is switched on, because the forces are meant for its pieces.
    // Without gameplay settings there are no force values, so the scatter is skipped while the
    // reward is still paid.
    if (Scatters() && gs) Scatter(gs->windows);
    if (Reward* reward = _reward.Get()) reward->Hit();
    // The delay keeps the pieces and the label in the scene for a while after the break.
    Engine::Destroy(GetSceneObject(), kRemovalDelay);
}

bool Distructible::Scatters() const {
    // The match is case-sensitive and at the start only: "Window_2" scatters by name, "ShopWindow"
    // does not. Renaming an object can therefore change how it breaks.
    return _useExplosiveOnDestruct || GetSceneObject().Name().starts_with(kWindowPrefix);
}

void Distructible::Scatter(const WindowsSettings& windows) {
    const glm::vec3 centre = GetTransform().Position();
    // Each piece draws its own force from the range, so the pieces fly apart unevenly from the
    // object's position.
    if (Engine::SceneObject* broken = _brokenObject.Get())
        for (Engine::Rigidbody* piece : broken->GetComponentsInChildren<Engine::Rigidbody>())
            piece->AddExplosionForce(Utilities::DMath::RandomFloat(windows.explosionForce), centre,
                                     windows.explosionForceRadius, 0, Engine::ForceMode::Force);
    if (Engine::SceneObject* effect = windows.effect.Get()) Engine::Instantiate(*effect, centre, kNoRotation);
}

}  // namespace Velkin::Gameplay
