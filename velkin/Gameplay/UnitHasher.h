#pragma once

#include <concepts>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "velkin/Core/GameStateMachineUser.h"
#include "velkin/Gameplay/Enemy.h"
#include "velkin/Gameplay/Unit.h"
#include "velkin/Utilities/ILazy.h"

namespace Velkin::Gameplay {

// The scene's list of the enemies present, for the AI: refreshed when the service is
// created, enabled and started, and then every frame, so readers see the current frame's
// enemies. Entries are kept as handles and an entry destroyed after the refresh is left
// out when the list is read. Written over the enemy class so that tests can list a class
// of their own.
template <class TEnemy>
    requires std::derived_from<TEnemy, Unit>
class UnitHasherOf : public Core::GameStateMachineUser, public Utilities::ILazy {
public:
    std::vector<TEnemy*> Enemies() const {
        std::vector<TEnemy*> present;
        present.reserve(_enemies.size());
        for (const auto& enemy : _enemies)
            if (TEnemy* alive = enemy.Get()) present.push_back(alive);
        return present;
    }
    void SetEnemies(const std::vector<TEnemy*>& enemies) {
        _enemies.assign(enemies.begin(), enemies.end());
    }

    // A scene-wide search of the enemies on active objects, made every frame into kept
    // vectors: it allocates nothing once they have grown.
    void Cache() {
        Engine::Runtime::Current().Scenes().FindAll(_found);
        SetEnemies(_found);
    }

protected:
    void OnCreated() override {
        Core::GameStateMachineUser::OnCreated();
        Cache();
    }
    void OnEnabled() override { Cache(); }
    void OnStart() override { Cache(); }
    void OnUpdate() override { Cache(); }

private:
    std::vector<Engine::Ref<TEnemy>> _enemies;
    std::vector<TEnemy*> _found;  // scratch of Cache
};

}  // namespace Velkin::Gameplay

namespace Velkin {

// The scene's residents and dogs (a dog is an enemy too).
class UnitHasher final : public Gameplay::UnitHasherOf<Enemy> {};

}  // namespace Velkin
