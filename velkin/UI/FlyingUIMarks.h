#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin::UI {

// Markers that exist only to be found by class.

// The money counter's icon, where flying reward icons land.
class FlyingUITarget : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder&) {}
};

// The money bar of the HUD.
class MoneyBarMark : public Utilities::SmartScript {
public:
    static void Describe(Engine::TypeBuilder&) {}
};

// The canvas that screen prompts put themselves on.
class MainCanvasMark : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder&) {}
};

}  // namespace Velkin::UI
