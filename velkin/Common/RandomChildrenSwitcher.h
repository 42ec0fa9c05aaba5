#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilderFwd.h"

namespace Velkin {

// Shows one random direct child and hides the others, when created. An object without
// children is an authoring error ("You trying to get random element from null or empty
// list!").
class RandomChildrenSwitcher : public Engine::Component {
public:
    Engine::SceneObject* ActiveGameObject() const { return _activeGameObject.Get(); }

    static void Describe(Engine::TypeBuilder&) {}

protected:
    void OnCreated() override;

private:
    Engine::Ref<Engine::SceneObject> _activeGameObject;
};

}  // namespace Velkin
