/*
 * Describes only the image; the fill itself comes from subclasses.
 */
#include "velkin/UI/FillBarBase.h"

#include "engine/core/TypeRegistry.h"

namespace Velkin::UI {

void FillBarBase::Describe(Engine::TypeBuilder& type) { type.Field("_image", &FillBarBase::_image); }

}  // namespace Velkin::UI
