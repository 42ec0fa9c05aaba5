#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/CanvasText.h"
#include "velkin/Utilities/SmartScript.h"

// Shows the load of the gatherer it sits under.
class GatheredText : public Velkin::Utilities::SmartScript {
protected:
    void OnCreated() override { _text = Engine::Ref<Engine::CanvasText>(Get<Engine::CanvasText>()); }
    void OnStart() override;

private:
    Engine::Ref<Engine::CanvasText> _text;
};
