#include "engine/render/BlobShadow.h"

#include "engine/core/SceneObject.h"

namespace Engine {

void BlobShadow::OnEnabled() { groundHeight_ = GetTransform().Position().y; }

}  // namespace Engine
