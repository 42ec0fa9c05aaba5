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
        if (playerCache.IsEmpty()) playerCache = Engine::Ref<Player>(Lookups::Find<Player>());
        return playerCache.Get();
    }
    static Gameplay::Level* _level() {
        if (levelCache.IsEmpty()) levelCache = Engine::Ref<Gameplay::Level>(Lookups::Find<Gameplay::Level>());
        return levelCache.Get();
    }

private:
    static inline Engine::Ref<Player> playerCache;
    static inline Engine::Ref<Gameplay::Level> levelCache;
};

}  // namespace Velkin::Utilities
