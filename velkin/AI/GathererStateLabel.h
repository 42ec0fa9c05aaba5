#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/ui/CanvasText.h"
#include "velkin/Utilities/SmartScript.h"

class AIState;
class Gatherer;

namespace Velkin::AI {

// Says over a gatherer's head what it is doing, in words ("Chopping", "Fleeing!"), from
// the state its machine is in; the label is the first text under this object.
class GathererStateLabel : public Utilities::SmartScript {
public:
    // The words for a gatherer's state; empty for a state that is not a gatherer's.
    static std::string Text(const AIState* state);

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnStart() override;
    void OnLateUpdate() override;

private:
    Engine::Ref<Gatherer> _gatherer;
    Engine::Ref<Engine::CanvasText> _label;
    const AIState* _shown = nullptr;
};

}  // namespace Velkin::AI
