#pragma once

#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/ui/CanvasText.h"
#include "velkin/Utilities/SmartScript.h"

// Where gatherers unload: counts the units, shows "count/capacity" on a label kept over
// the pile on screen, and fills its animation by the animator's "Pct".
class StockPile : public Velkin::Utilities::SmartScript {
public:
    static constexpr std::string_view kPct = "Pct";

    Engine::Ref<Engine::CanvasText> _stockpileText;
    int _maxHeld = 2000;

    void Add();
    int Gathered() const { return _gathered; }

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnCreated() override { _animator = Engine::Ref<Engine::Animator>(Get<Engine::Animator>()); }
    void OnEnabled() override;
    void OnLateUpdate() override;

private:
    Engine::Ref<Engine::Animator> _animator;
    int _gathered = 0;
};
