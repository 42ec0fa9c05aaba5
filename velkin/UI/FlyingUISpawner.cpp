#include "velkin/UI/FlyingUISpawner.h"

#include <cmath>
#include <vector>

#include "engine/core/ContentNumbers.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "velkin/UI/FlyingUIMarks.h"
#include "velkin/UI/UiScreenPoint.h"
#include "velkin/Utilities/DMath.h"
#include "velkin/Utilities/LazySugar.h"
#include "velkin/Animations/TweenSugar.h"

namespace Velkin {

using Utilities::DMath;

void FlyingUISpawner::Describe(Engine::TypeBuilder& type) {
    type.Field("_pool", &FlyingUISpawner::_pool)
        .Field("_count", &FlyingUISpawner::_count)
        .Field("_amplitude", &FlyingUISpawner::_amplitude)
        .Field("_swift", &FlyingUISpawner::_swift)
        .Field("_startScale", &FlyingUISpawner::_startScale)
        .Field("_endScale", &FlyingUISpawner::_endScale)
        .Field("_animationDuration", &FlyingUISpawner::_animationDuration)
        .Field("_ease", &FlyingUISpawner::_ease)
        .Field("needMoneyChange", &FlyingUISpawner::needMoneyChange);
}

void FlyingUISpawner::OnCreated() {
    _db = Utilities::LazySugar::FindLazy<Databases::GameProgressionDatabase>();
    if (auto* target = Find<UI::FlyingUITarget>()) _flyingTarget = Engine::Ref<Engine::Transform>(&target->GetTransform());
    _camera = Find<Engine::CameraComponent>();
}

void FlyingUISpawner::Spawn(const glm::vec3& position, int customCount) {
    const float drawn = DMath::RandomFloat(_count);
    const int count = Engine::ContentCount(customCount >= 1 ? static_cast<double>(customCount) : std::ceil(drawn),
                                           "FlyingUISpawner._count");

    // Every icon is out before the canvas is laid out once for all of them.
    std::vector<std::pair<Engine::Ref<Engine::Transform>, glm::vec2>> icons;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 point = position + _swift + DMath::RandomPointInsideBox(_amplitude);
        const glm::vec2 screen = ToScreen(point);
        Engine::SceneObject& icon = _pool->Spawn(glm::vec3(screen, 0.0f));
        icon.GetTransform().SetLocalScale(glm::vec3(_startScale));
        icons.emplace_back(Engine::Ref<Engine::Transform>(&icon.GetTransform()), screen);
    }
    if (icons.empty()) return;

    // A counter placed after the spawner was created (a HUD loaded later) is found now.
    if (_flyingTarget.IsEmpty())
        if (auto* found = Find<UI::FlyingUITarget>()) _flyingTarget = Engine::Ref<Engine::Transform>(&found->GetTransform());
    const Engine::Transform* target = _flyingTarget.Get();
    glm::vec2 destination = target ? glm::vec2(target->Position()) : glm::vec2(0.0f);
    if (target)
        if (const auto onScreen = UI::UiScreenPoint::Of(*target)) destination = *onScreen;
    for (auto& [icon, screen] : icons)
        if (Engine::Transform* t = icon.Get()) Fly(*t, screen, destination);
}

glm::vec2 FlyingUISpawner::ToScreen(const glm::vec3& worldPoint) const {
    const Engine::CameraComponent* camera = _camera.Get();
    if (!camera) camera = Engine::CameraComponent::Main();
    if (!camera) {
        Engine::Log::Error("FlyingUISpawner on '" + GetSceneObject().Name() + "' has no camera to place icons with.");
        return glm::vec2(worldPoint);
    }
    return glm::vec2(camera->WorldToScreenPoint(worldPoint));
}

void FlyingUISpawner::Fly(Engine::Transform& icon, glm::vec2 from, glm::vec2 to) {
    const float duration = _animationDuration;
    Engine::Tweens::Scale(icon, _endScale, duration).SetEase(_ease);

    // On a canvas the flight runs in the icon's local units, so it lands where the counter
    // is drawn whatever the canvas scale; off a canvas screen pixels are the positions.
    Engine::Tween move;
    const auto start = UI::UiScreenPoint::LocalPositionFor(icon, from);
    if (start) {
        icon.SetLocalPosition(*start);
        // If the destination cannot be converted, the icon moves to its own start, so there is
        // still a move whose completion calls Arrive.
        const glm::vec3 end = UI::UiScreenPoint::LocalPositionFor(icon, to).value_or(*start);
        move = Engine::Tweens::MoveLocal(icon, end, duration);
    } else {
        icon.SetPosition(glm::vec3(from, icon.Position().z));
        move = Engine::Tweens::Move(icon, glm::vec3(to, icon.Position().z), duration);
    }
    // The flight may outlast the spawner; the ref then reads null and that arrival is dropped, its
    // money included.
    const Engine::Ref<FlyingUISpawner> self(this);
    move.SetEase(_ease).OnComplete([self] {
        if (FlyingUISpawner* spawner = self.Get()) spawner->Arrive();
    });
}

void FlyingUISpawner::Arrive() {
    // A missing counter skips only the punch; the money below is still added.
    if (Engine::Transform* target = _flyingTarget.Get()) {
        target->SetLocalScale(glm::vec3(_endScale));
        // Restarted from the end scale each time, so a stream of arrivals never stacks punches.
        _punch.Kill(false);
        _punch = Utilities::TweenSugar::PunchUI(*target);
    }
    if (!needMoneyChange) return;
    Databases::GameProgressionDatabase* db = _db.Get();
    if (!db) db = Utilities::LazySugar::FindLazy<Databases::GameProgressionDatabase>();
    if (!db) return;
    // Each landing adds 1, so a batch of five icons raises the money in five steps, and the icon
    // count is also the payout.
    db->Money.SetValue(db->Money.Value() + 1);
}

}  // namespace Velkin
