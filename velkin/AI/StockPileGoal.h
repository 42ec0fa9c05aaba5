#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/AI/StockPile.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin::AI {

// The field's goal: once the stockpile holds its capacity, `_celebration` is switched on
// (confetti, a banner, a sound) and stays on. Looks at the StockPile on its own object.
class StockPileGoal : public Utilities::SmartScript {
public:
    Engine::Ref<Engine::SceneObject> _celebration;

    bool Reached() const { return _reached; }

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    Engine::Ref<StockPile> _stockPile;
    bool _reached = false;
};

}  // namespace Velkin::AI
