#pragma once

#include "engine/render/Texture.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

enum class ShaderKind {
    Lit,        // Lambert sun + ambient; vertex colour x base colour x texture
    Unlit,      // vertex colour x base colour x texture
    Character,  // lit, greyed by "_ColorScale" (1 full colour, 0 grey)
    Outline,    // inverted hull in the base colour, "_OutlineWidth" thick, faded by "_Fade"
    Sky,        // the frame's vertical sky gradient, tinted by the base colour
    Particles,  // unlit and alpha-blended, drawn after the opaque passes
};

// What a draw looks like: a shader kind, a base colour, named float properties and an
// optional texture. Kinds that read a property start with its default set.
class Material {
public:
    explicit Material(ShaderKind kind = ShaderKind::Lit, glm::vec4 baseColor = glm::vec4(1.0f));

    ShaderKind Kind() const { return kind_; }
    glm::vec4 BaseColor() const { return baseColor_; }
    void SetBaseColor(glm::vec4 color) { baseColor_ = color; }

    void SetFloat(std::string_view name, float value);
    // Throws Engine::Error when the material has no such property.
    float GetFloat(std::string_view name) const;
    bool HasFloat(std::string_view name) const;

    const std::shared_ptr<const Texture>& GetTexture() const { return texture_; }
    void SetTexture(std::shared_ptr<const Texture> texture) { texture_ = std::move(texture); }

    // Alpha-blended kinds are drawn after the opaque ones, back to front.
    bool IsTransparent() const;

private:
    ShaderKind kind_;
    glm::vec4 baseColor_;
    // A handful of entries per material: a flat list beats a map here.
    std::vector<std::pair<std::string, float>> floats_;
    std::shared_ptr<const Texture> texture_;
};

}  // namespace Engine
