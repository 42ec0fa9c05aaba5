/*
 * Reparents the object once, at start; with no canvas found it stays put.
 */
#include "velkin/UI/CanvasChild.h"

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace Velkin::UI {

void CanvasChild::OnStart() {
    if (Engine::Canvas* canvas = Find<Engine::Canvas>()) GetTransform().SetParent(&canvas->GetTransform());
}

}  // namespace Velkin::UI
