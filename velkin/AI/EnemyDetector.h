#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "velkin/AI/Beast.h"
#include "velkin/Utilities/SmartScript.h"

// Remembers the beast that came into the gatherer's trigger; 3 s of game time after a
// beast leaves it the record is cleared, whichever beast is recorded by then.
class EnemyDetector : public Velkin::Utilities::SmartScript {
public:
    static constexpr float kForgetDelay = 3;

    bool EnemyInRange() const { return !_detectedBeast.IsEmpty(); }
    glm::vec3 GetNearestBeastPosition() const;

protected:
    void OnTriggerBegin(Engine::Collider& other) override;
    void OnTriggerEnd(Engine::Collider& other) override;

private:
    Engine::Routine Forget();

    Engine::Ref<Beast> _detectedBeast;
};
