#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "velkin/Utilities/GameplaySugar.h"

namespace Velkin {

// Switches `_target` on or off every time an object carrying a T enters this object's
// trigger. An unset target is a scene error: the entry is reported and changes nothing.
// The game's form is `class SetActivityOnPlayerEnter : public SetActivityOnEnter<Player> {};`
template <class T>
class SetActivityOnEnter : public Engine::Component {
public:
    bool _activityStateOnPlayerEnter = true;
    Engine::Ref<Engine::SceneObject> _target;

    static void Describe(Engine::TypeBuilder& type) {
        type.Field("_activityStateOnPlayerEnter", &SetActivityOnEnter::_activityStateOnPlayerEnter)
            .Field("_target", &SetActivityOnEnter::_target);
    }

protected:
    void OnTriggerBegin(Engine::Collider& other) override {
        if (Utilities::GameplaySugar::Is<T>(other)) _target->SetActive(_activityStateOnPlayerEnter);
    }
};

}  // namespace Velkin
