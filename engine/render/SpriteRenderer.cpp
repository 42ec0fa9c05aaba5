/*
 * Registers the sprite's public fields with the type builder, each under the same name as its
 * member.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/TypeRegistry.h"

namespace Engine {

void SpriteRenderer::Describe(TypeBuilder& type) {
    type.Field("size", &SpriteRenderer::size)
        .Field("color", &SpriteRenderer::color)
        .Field("rotation", &SpriteRenderer::rotation)
        .Field("texture", &SpriteRenderer::texture);
}

}  // namespace Engine
