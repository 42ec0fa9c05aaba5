#include "engine/render/KeepColor.h"

#include "engine/core/TypeRegistry.h"

namespace Engine {

void KeepColor::Describe(TypeBuilder& type) { type.Field("radius", &KeepColor::radius); }

}  // namespace Engine
