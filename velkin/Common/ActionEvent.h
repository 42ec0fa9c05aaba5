#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Common/Event.h"

namespace Velkin::Common {

// One handler wired in a scene file: a member registered by name (TypeBuilder::Method) on
// a component, e.g. {"target": "door/Door", "method": "Open"}.
struct ActionTarget {
    Engine::Ref<Engine::Component> target;
    std::string method;

    static void Describe(Engine::StructFields<ActionTarget>& fields);
};

// An argument-less event whose handlers come from two places: the targets a level designer
// lists in content, and callbacks that code adds to `handlers`. Invoking calls the listed
// targets in order, then the code handlers. Targets whose component is gone are skipped, so
// an event left empty or pointing at destroyed objects does nothing.
struct ActionEvent {
    std::vector<ActionTarget> targets;
    Event<> handlers;

    void Invoke() const;
    bool IsEmpty() const { return targets.empty() && handlers.Count() == 0; }

    static void Describe(Engine::StructFields<ActionEvent>& fields);
};

}  // namespace Velkin::Common
