/*
 * Registers the UI component types by class, so one call makes them known to a type registry.
 */
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Ui.h"

namespace Engine {

void RegisterUiTypes(TypeRegistry& types) {
    types.Register<RectTransform>();
    types.Register<Canvas>();
    types.Register<CanvasGroup>();
    types.Register<CanvasImage>();
    types.Register<CanvasText>();
    types.Register<Slider>();
}

}  // namespace Engine
