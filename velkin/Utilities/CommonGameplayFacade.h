#pragma once

#include "engine/core/Ref.h"
#include "velkin/Gameplay/Level.h"
#include "velkin/Gameplay/Player.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin::Utilities {

// Caches of gameplay objects that are looked up but never created.
class CommonGameplayFacade {
public:
    static Player* _player() {
        if (__player.IsEmpty()) __player = Engine::Ref<Player>(Lookups::Find<Player>());
        return __player.Get();
    }
    static Gameplay::Level* _level() {
        if (__level.IsEmpty()) __level = Engine::Ref<Gameplay::Level>(Lookups::Find<Gameplay::Level>());
        return __level.Get();
    }

private:
    static inline Engine::Ref<Player> __player;
    static inline Engine::Ref<Gameplay::Level> __level;
};

}  // namespace Velkin::Utilities
