#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "velkin/Common/ActionEvent.h"
#include "velkin/Utilities/GameplaySugar.h"

namespace Velkin {

// Runs `_action` when an object carrying a T (on the entering collider's own object)
// enters this object's trigger: once, or on every entry with `_once` off. The game's
// rider-entry trigger is this with T = Player:
//   class DoActionOnPlayerEnter : public DoActionOnEnter<Player> {};
template <class T>
class DoActionOnEnter : public Engine::Component {
public:
    Common::ActionEvent _action;
    bool _once = true;

    int PlayerEntersCount() const { return _playerEntersCount; }

    static void Describe(Engine::TypeBuilder& type) {
        type.Field("_action", &DoActionOnEnter::_action).Field("_once", &DoActionOnEnter::_once);
    }

protected:
    void OnTriggerBegin(Engine::Collider& other) override {
        if (!Utilities::GameplaySugar::Is<T>(other)) return;
        if (_once && _playerEntersCount > 0) return;
        ++_playerEntersCount;
        _action.Invoke();
    }

private:
    int _playerEntersCount = 0;
};

}  // namespace Velkin
