#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/render/CameraComponent.h"
#include "engine/tween/Ease.h"
#include "engine/tween/EaseNames.h"
#include "engine/tween/Tween.h"
#include "velkin/Databases/GameProgressionDatabase.h"
#include "velkin/Pools/Pool.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin {

// Money earned in the world shows as a burst of icons on the screen where it happened;
// they fly to the money counter (the scene's FlyingUITarget) and each one that arrives
// punches the counter and pays one unit. Icons are not released after their flight: the
// icon template or its pool hides or recycles them.
class FlyingUISpawner : public Utilities::SmartScript {
public:
    Engine::Ref<Pool> _pool;
    glm::vec2 _count{0, 0};  // icons when the caller names no count
    float _amplitude = 0;    // half-size of the random scatter box, per axis
    glm::vec3 _swift{0, 0, 0};
    float _startScale = 0;
    float _endScale = 0;
    float _animationDuration = 0.7f;
    Engine::Ease _ease = Engine::Ease::Unset;
    bool needMoneyChange = true;

    // `position` is in world space; with `customCount` 0 or less `_count` decides how many.
    void Spawn(const glm::vec3& position, int customCount = 0);

    // The counter's icon found when the spawner was created; null once it is gone.
    Engine::Transform* FlyingTarget() const { return _flyingTarget.Get(); }

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnCreated() override;

private:
    glm::vec2 ToScreen(const glm::vec3& worldPoint) const;
    void Fly(Engine::Transform& icon, glm::vec2 from, glm::vec2 to);
    void Arrive();

    Engine::Ref<Databases::GameProgressionDatabase> _db;
    Engine::Ref<Engine::Transform> _flyingTarget;
    Engine::Ref<Engine::CameraComponent> _camera;
    Engine::Tween _punch;
};

}  // namespace Velkin
