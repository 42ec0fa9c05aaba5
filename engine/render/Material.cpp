/*
 * Keeps a material's float properties in a flat list searched by name, seeded by the constructor
 * with defaults for the kinds that need them. The transparency test depends on that seeding.
 */
#include "engine/render/Material.h"

#include "engine/core/Error.h"

namespace Engine {

Material::Material(ShaderKind kind, glm::vec4 baseColor) : kind_(kind), baseColor_(baseColor) {
    if (kind == ShaderKind::Character) SetFloat("_ColorScale", 1.0f);
    if (kind == ShaderKind::Outline) {
        SetFloat("_Fade", 1.0f);
        SetFloat("_OutlineWidth", 0.03f);
    }
}

void Material::SetFloat(std::string_view name, float value) {
    // Overwriting a match in place keeps each name in the list once, so lookups can stop at the
    // first hit.
    for (auto& [key, stored] : floats_)
        if (key == name) {
            stored = value;
            return;
        }
    floats_.emplace_back(std::string(name), value);
}

float Material::GetFloat(std::string_view name) const {
    for (const auto& [key, stored] : floats_)
        if (key == name) return stored;
    throw Error("Material has no float property '" + std::string(name) + "'");
}

bool Material::HasFloat(std::string_view name) const {
    for (const auto& entry : floats_)
        if (entry.first == name) return true;
    return false;
}

bool Material::IsTransparent() const {
    if (kind_ == ShaderKind::Particles) return true;
    // The constructor sets "_Fade" for this kind and no method removes an entry, so this lookup
    // finds it.
    if (kind_ == ShaderKind::Outline) return GetFloat("_Fade") < 1.0f;
    return baseColor_.a < 1.0f;
}

}  // namespace Engine
