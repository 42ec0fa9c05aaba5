/*
 * Applies random variation to scene objects: placement, scale, physics kicks, materials and which
 * child is shown. Most of the work happens once, at creation or start, and the transform and force
 * jitters share the draws in RandomBox.h. Two components also act on updates: one shows the child
 * that matches a factor, the other redraws its material on a key press.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/Error.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "velkin/Common/FactorGameObjectSwitcher.h"
#include "velkin/Common/RandomAppliers.h"
#include "velkin/Common/RandomBox.h"
#include "velkin/Common/RandomChildrenSwitcher.h"
#include "velkin/Common/RandomMaterialApplier.h"
#include "velkin/Common/Randomizer.h"
#include "velkin/Utilities/EnumerableSugar.h"

namespace Velkin {

void Randomizer::Describe(Engine::TypeBuilder& type) {
    type.Field("randomPosition", &Randomizer::randomPosition)
        .Field("_posAmplitude", &Randomizer::_posAmplitude)
        .Field("_posAxes", &Randomizer::_posAxes)
        .Field("randomRotation", &Randomizer::randomRotation)
        .Field("_rotAmplitude", &Randomizer::_rotAmplitude)
        .Field("_rotAxes", &Randomizer::_rotAxes)
        .Field("randomScale", &Randomizer::randomScale)
        .Field("_scaleRange", &Randomizer::_scaleRange)
        .Field("_isRelative", &Randomizer::_isRelative);
}

// The three jitters are independent, each behind its own flag, and change the placement the object
// has at this moment. Calling one again adds to the earlier result, except for a scale that is not
// relative.
void Randomizer::OnStart() {
    if (randomPosition) RandomPosition();
    if (randomRotation) RandomRotation();
    if (randomScale) RandomScale();
}

void Randomizer::RandomPosition() { GetTransform().Translate(Common::RandomBox(_posAmplitude, _posAxes)); }

// Draws twice: first an amplitude from the range, then an angle per axis within plus or minus that
// amplitude. With _rotAmplitude (10, 30) and a first draw of 20, _rotAxes (0, 1, 0) gives a turn
// about Y between -20 and 20 degrees.
void Randomizer::RandomRotation() {
    const float amplitude = Utilities::DMath::RandomFloat(_rotAmplitude);
    GetTransform().Rotate(Common::RandomBox(amplitude, _rotAxes));
}

void Randomizer::RandomScale() {
    GetTransform().SetLocalScale(Common::RandomScale(GetTransform().LocalScale(), _scaleRange, _isRelative));
}

void RandomChildrenSwitcher::OnCreated() {
    // The draw below needs an indexable list, and a separate one keeps the switching loop off the
    // transform's own child list.
    std::vector<Engine::SceneObject*> children;
    for (Engine::Transform* child : GetTransform().Children()) children.push_back(&child->GetSceneObject());
    // All children go off before one comes on, so an authored active child cannot stay visible
    // beside the chosen one.
    for (Engine::SceneObject* child : children) child->SetActive(false);
    Engine::SceneObject* chosen = Utilities::EnumerableSugar::GetRandomElement(children);
    // Stored before activation, so code that runs as the child switches on can already read
    // ActiveGameObject.
    _activeGameObject = chosen;
    chosen->SetActive(true);
}

// Takes the child list once. Children added later are not switched, and the order found here
// decides which factor selects which child.
void FactorGameObjectSwitcher::OnStart() {
    _children.clear();
    for (Engine::Transform* child : GetTransform().Children()) _children.emplace_back(child);
}

void FactorGameObjectSwitcher::OnUpdate() {
    const int n = static_cast<int>(_children.size());
    if (n == 0) return;
    // Splits 0..1 into n equal bands. With 4 children, factor 0.5 gives floor(2.0) = 2, the third
    // child; factor 1 gives 4, which the clamp brings back to 3, and negative factors give 0.
    const int index = std::clamp(static_cast<int>(std::floor(factor * static_cast<float>(n))), 0, n - 1);
    // A child that no longer exists is skipped but keeps its slot, so the bands of the others do
    // not shift. SetActive is called just when the state differs, not on every update.
    for (int i = 0; i < n; ++i)
        if (Engine::Transform* child = _children[static_cast<std::size_t>(i)].Get())
            if (child->GetSceneObject().ActiveSelf() != (i == index)) child->GetSceneObject().SetActive(i == index);
}

void RandomMaterialApplier::Apply() {
    const Engine::Ref<Engine::MaterialAsset>& chosen = Utilities::EnumerableSugar::GetRandomElement(_materials);
    auto* renderer = Get<Engine::MeshRenderer>(false);
    // Replaces the first material slot and leaves further slots as they are; a renderer without
    // materials gets its first one.
    if (renderer->materials.empty())
        renderer->materials.push_back(chosen);
    else
        renderer->materials.front() = chosen;
}

void RandomMaterialApplier::OnUpdate() {
    if (Engine::Runtime::Current().GetInput().GetKeyDown(Engine::Key::F)) Apply();
}

void FactorGameObjectSwitcher::Describe(Engine::TypeBuilder& type) {
    type.Field("factor", &FactorGameObjectSwitcher::factor);
}

void RandomMaterialApplier::Describe(Engine::TypeBuilder& type) {
    type.Field("_materials", &RandomMaterialApplier::_materials).Method("Apply", &RandomMaterialApplier::Apply);
}

}  // namespace Velkin

namespace Velkin::Gameplay {

void RandomForcesApplier::Describe(Engine::TypeBuilder& type) {
    // The last key has two leading underscores, unlike its field; content relies on that spelling.
    type.Field("_forceRange", &RandomForcesApplier::_forceRange)
        .Field("_forceAxes", &RandomForcesApplier::_forceAxes)
        .Field("_torqueRange", &RandomForcesApplier::_torqueRange)
        .Field("__torqueAxes", &RandomForcesApplier::_torqueAxes);
}

// Force and torque are separate draws, so the spin is unrelated to the push. The body is checked
// first, and without one an error naming the object is thrown.
void RandomForcesApplier::OnStart() {
    Engine::Rigidbody* body = GetSceneObject().GetComponent<Engine::Rigidbody>();
    if (!body) throw Engine::Error("RandomForcesApplier on '" + Name() + "' needs a Rigidbody");
    body->AddForce(Common::RandomBox(_forceRange, _forceAxes), Engine::ForceMode::Impulse);
    body->AddTorque(Common::RandomBox(_torqueRange, _torqueAxes), Engine::ForceMode::Impulse);
}

void RandomRotationApplier::Describe(Engine::TypeBuilder& type) {
    type.Field("_amplitude", &RandomRotationApplier::_amplitude).Field("_axes", &RandomRotationApplier::_axes);
}

void RandomRotationApplier::OnStart() { GetTransform().Rotate(Common::RandomBox(_amplitude, _axes)); }

void RandomScaleApplier::Describe(Engine::TypeBuilder& type) {
    type.Field("_scaleRange", &RandomScaleApplier::_scaleRange).Field("_isRelative", &RandomScaleApplier::_isRelative);
}

// With a current scale of 2 and a drawn factor of 1.5, the relative form gives 3 and the absolute
// form gives 1.5 on each axis.
void RandomScaleApplier::OnStart() {
    GetTransform().SetLocalScale(Common::RandomScale(GetTransform().LocalScale(), _scaleRange, _isRelative));
}

void RandomSwiftApplier::Describe(Engine::TypeBuilder& type) {
    type.Field("_amplitude", &RandomSwiftApplier::_amplitude).Field("_axes", &RandomSwiftApplier::_axes);
}

void RandomSwiftApplier::OnStart() { GetTransform().Translate(Common::RandomBox(_amplitude, _axes)); }

}  // namespace Velkin::Gameplay
