/*
 * Takes the object's height as ground level in OnEnabled, and registers radius and opacity with
 * the type builder.
 */
#include "engine/render/BlobShadow.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

void BlobShadow::OnEnabled() { groundHeight_ = GetTransform().Position().y; }

void BlobShadow::Describe(TypeBuilder& type) {
    type.Field("radius", &BlobShadow::radius).Field("opacity", &BlobShadow::opacity);
}

}  // namespace Engine
