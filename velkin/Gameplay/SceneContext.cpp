#include "velkin/Gameplay/SceneContext.h"

#include "engine/core/TypeRegistry.h"

namespace Velkin::Utilities {

void SceneContext::Describe(Engine::TypeBuilder& type) { type.Field("finish", &SceneContext::finish); }

}  // namespace Velkin::Utilities
