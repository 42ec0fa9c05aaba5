/*
 * Shows what a breakable thing is worth and pays that sum when it is struck. The set-up call
 * writes the amount on the label and keeps it; the strike then buzzes the device, frees the hit
 * effect, hands the kept amount to the scene's spawner and destroys the marker, so the amount has
 * to be set before the strike.
 */
#include "velkin/Gameplay/Reward.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/Haptics.h"
#include "velkin/Gameplay/Distructible.h"
#include "velkin/Gameplay/Lamp.h"
#include "velkin/UI/FlyingUISpawner.h"
#include "velkin/UI/NumberText.h"

namespace Velkin {

void Reward::Init(bool showCanvas, int reward) {
    if (Engine::CanvasText* label = _label.Get()) label->SetText(UI::NumberText::PlusSign(std::to_string(reward)));
    _reward = reward;
    if (Engine::Canvas* c = canvas.Get()) c->GetSceneObject().SetActive(showCanvas);
}

void Reward::Hit() {
    if (auto* haptics = Engine::Runtime::Current().FindService<Engine::HapticService>())
        haptics->Pulse(Engine::HapticPreset::Light);

    glm::vec3 from = GetTransform().Position();
    // Unparented so that the effect does not go down with the marker if it sits under it. The
    // icons then start from the effect's place instead of the marker's.
    if (Engine::SceneObject* effect = _hitEffect.Get()) {
        effect->GetTransform().SetParent(nullptr, true);
        effect->SetActive(true);
        from = effect->GetTransform().Position();
    }

    if (FlyingUISpawner* spawner = Find<FlyingUISpawner>())
        spawner->Spawn(from, _reward);
    else
        Engine::Log::Error("'" + GetSceneObject().Name() + "' was hit but the scene has no FlyingUISpawner to pay it.");

    // The object goes only at the end of the frame, so the parent lookups below still work.
    Engine::Destroy(GetSceneObject());
    // A lamp has no contact of its own to break on, so collecting its marker breaks it.
    if (ParentGet<Lamp>()) BreakLamp();
}

void Reward::BreakLamp() {
    if (auto* distructible = ParentGet<Gameplay::Distructible>()) distructible->Distruct();
}

void Reward::Describe(Engine::TypeBuilder& type) {
    type.Field("_hitEffect", &Reward::_hitEffect)
        .Field("_label", &Reward::_label)
        .Field("canvas", &Reward::canvas)
        .Field("_reward", &Reward::_reward);
}

}  // namespace Velkin
