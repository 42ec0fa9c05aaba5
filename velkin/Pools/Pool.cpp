/*
 * Keeps the idle instances of one pool type in a queue and lends them out for a limited time. Init
 * fills the queue with inactive copies; Spawn takes the front one, moves and activates it, and
 * starts its return timer. When the timer ends, the member calls HideEffect, which deactivates it
 * and puts it at the back. Instances in use are not in the queue, and the pool keeps no other list
 * of them.
 */
#include "velkin/Pools/Pool.h"

#include "engine/content/Instantiate.h"
#include "engine/core/ContentNumbers.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/DeveloperConsole.h"
#include "velkin/Utilities/ActivationSugar.h"

namespace Velkin {

using Utilities::ActivationSugar;

PoolType& Pool::Kind() const {
    if (_poolType.IsEmpty()) throw Engine::Error("The pool on '" + Name() + "' has no pool type.");
    return *_poolType;
}

void Pool::Init(PoolType* t) {
    // A null argument keeps the kind already set, which is how PoolHub fills its hand-placed
    // pools.
    if (t) _poolType = Engine::Ref<PoolType>(t);
    FillPoolWithEmpties();
}

void Pool::FillPoolWithEmpties() {
    for (int i = 0, n = Engine::ContentCount(Kind().size, "PoolType.size"); i < n; ++i) SpawnPoolMember();
}

void Pool::SpawnPoolMember() {
    PoolType& kind = Kind();
    if (kind.prefab.IsEmpty()) throw Engine::Error("The pool type '" + kind.Name() + "' has no template.");
    Engine::SceneObject& copy = Engine::Instantiate(kind.prefab->GetSceneObject(), GetTransform().Position(),
                                                    glm::quat(1, 0, 0, 0), &GetTransform());
    ActivationSugar::Off(&copy);
    _instances.emplace_back(copy.GetComponent<PoolMember>());
}

Engine::SceneObject& Pool::Spawn(const glm::vec3& position) {
    // Instances destroyed by someone else are dropped rather than handed out.
    while (!_instances.empty() && _instances.front().IsEmpty()) _instances.pop_front();
    // The new copy lands in an empty queue, so the front read below is that copy.
    if (_instances.empty()) SpawnPoolMember();
    PoolMember& member = *_instances.front();
    _instances.pop_front();
    member.GetTransform().SetPosition(position);
    ActivationSugar::On(&member.GetSceneObject());
    member.HideAfter(*this, Kind().lifetime);
    return member.GetSceneObject();
}

void Pool::HideEffect(PoolMember& effectToHide) {
    ActivationSugar::Off(&effectToHide.GetSceneObject());
    _instances.emplace_back(&effectToHide);
}

void Pool::OnUpdate() {
    if (_poolType.IsEmpty()) return;
    auto* console = Engine::Runtime::Current().FindService<Engine::DeveloperConsole>();
    if (!console) return;
    int idle = 0;
    for (const auto& member : _instances)
        if (member && !member->GetSceneObject().ActiveSelf()) ++idle;
    // Idle can exceed the configured size: with size 2 and three instances out at once, this reads
    // 3 / 2 when all are back.
    console->Watch("Pool objects affected", std::to_string(idle) + " / " + std::to_string(_poolType->size));
}

void Pool::Describe(Engine::TypeBuilder& type) { type.Field("_poolType", &Pool::_poolType); }

}  // namespace Velkin
