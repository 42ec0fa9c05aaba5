#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"

namespace Velkin::UI {

// Moves a top-anchored element down, at start, by the pixels the system keeps at the top
// of the screen (a camera cut-out), so that the row stays readable and tappable below it.
// The pixels become units of the element's canvas; without a canvas above it they are
// taken as units. SafeZoneOffsetY is its counterpart for the bottom edge.
class SafeAreaTopInset : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder&) {}

protected:
    void OnStart() override;
};

}  // namespace Velkin::UI
