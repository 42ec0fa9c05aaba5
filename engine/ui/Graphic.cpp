/*
 * Registers the fields graphics share; CanvasText::Describe calls it before adding its own.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/TypeRegistry.h"

namespace Engine {

void Graphic::Describe(TypeBuilder& type) {
    type.Field("color", &Graphic::color_).Field("raycastTarget", &Graphic::raycastTarget_);
}

}  // namespace Engine
