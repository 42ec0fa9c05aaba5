#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/tween/Ease.h"
#include "engine/tween/EaseNames.h"
#include "engine/tween/Tween.h"

namespace Utilities {

// A tween described as data, so a designer can tune a move, scale or turn in a component's
// fields and code starts it on whatever transform it needs.
struct AnimationSettingsBase {
    virtual ~AnimationSettingsBase() = default;
    virtual Engine::Tween Play(Engine::Transform& target) const = 0;
};

// World position to `to`, or by `to` when relative.
struct Move : AnimationSettingsBase {
    glm::vec3 to{0};
    float duration = 1;
    Engine::Ease ease = Engine::Ease::Linear;
    bool isRelative = true;

    Engine::Tween Play(Engine::Transform& target) const override;
    static void Describe(Engine::StructFields<Move>& f);
};

// Uniform scale to `to`, or by `to` added to the start scale when relative.
struct Scale : AnimationSettingsBase {
    float to = 1;
    float duration = 1;
    Engine::Ease ease = Engine::Ease::Linear;
    bool isRelative = false;

    Engine::Tween Play(Engine::Transform& target) const override;
    static void Describe(Engine::StructFields<Scale>& f);
};

// Euler degrees, the shortest way (never more than a half turn per axis move).
struct Rotation : AnimationSettingsBase {
    glm::vec3 to{0};
    float duration = 1;
    Engine::Ease ease = Engine::Ease::Linear;
    bool isRelative = false;
    bool isLocal = false;

    Engine::Tween Play(Engine::Transform& target) const override;
    static void Describe(Engine::StructFields<Rotation>& f);
};

}  // namespace Utilities
