/*
 * Describes the content fields of a material to the type system and builds a Material from them.
 * The texture path is only described here; neither Shared nor MakeMaterial applies it.
 */
#include "engine/render/MaterialAsset.h"

#include "engine/core/TypeRegistry.h"

namespace Engine {

void MaterialAsset::Describe(TypeBuilder& type) {
    type.Field("kind", &MaterialAsset::kind)
        .Field("color", &MaterialAsset::color)
        .Field("floats", &MaterialAsset::floats)
        .Field("texture", &MaterialAsset::texture);
}

Material& MaterialAsset::Shared() {
    // Built once and then kept, so every caller gets the same object.
    if (!material_) material_ = std::make_unique<Material>(MakeMaterial(kind, color, floats));
    return *material_;
}

Material MakeMaterial(ShaderKind kind, const Color& color, const std::vector<MaterialFloat>& floats) {
    Material material(kind, color.ToVec4());
    // Applied in list order after the defaults, so the last entry wins when a name repeats.
    for (const MaterialFloat& f : floats) material.SetFloat(f.name, f.value);
    return material;
}

void MaterialFloat::Describe(StructFields<MaterialFloat>& fields) {
    fields.Field("name", &MaterialFloat::name).Field("value", &MaterialFloat::value);
}

}  // namespace Engine
