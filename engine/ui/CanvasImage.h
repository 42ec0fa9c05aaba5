#pragma once

#include "engine/core/TypeBuilderFwd.h"
#include "engine/ui/Graphic.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace Engine {

class Texture;

// How much of an image a fill amount below 1 shows. None always draws the whole image.
enum class FillMethod { None, Horizontal, Vertical, Radial };

// A solid or textured rectangle with optional rounded corners and a partial fill (bars,
// radial timers). Corner radii are canvas units: bottom-left, bottom-right, top-right,
// top-left.
class CanvasImage : public Graphic {
public:
    static void Describe(TypeBuilder& type);

    // A texture file (relative to the canvas service's texture directory); empty: solid.
    const std::string& Sprite() const { return sprite_; }
    void SetSprite(std::string path) { sprite_ = std::move(path); }
    // A texture made by code; it wins over the sprite path.
    void SetTexture(std::shared_ptr<const Texture> texture) { texture_ = std::move(texture); }

    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    float FillAmount() const { return fillAmount_; }
    // Clamped to [0, 1].
    void SetFillAmount(float amount);
    // Fill from the right, the top, or counter-clockwise instead.
    bool FillReversed() const { return fillReversed_; }
    void SetFillReversed(bool reversed) { fillReversed_ = reversed; }

    glm::vec4 CornerRadii() const { return cornerRadii_; }
    void SetCornerRadii(glm::vec4 radii) { cornerRadii_ = radii; }
    void SetCornerRadius(float radius) { cornerRadii_ = glm::vec4(radius); }

    void AppendTo(UiLayer& layer, const GraphicDraw& draw, UiTextures& textures) const override;

private:
    std::string sprite_;
    std::shared_ptr<const Texture> texture_;
    FillMethod fillMethod_ = FillMethod::None;
    float fillAmount_ = 1.0f;
    bool fillReversed_ = false;
    glm::vec4 cornerRadii_{0.0f};
};

}  // namespace Engine

template <>
inline constexpr std::array<std::string_view, 4> Engine::kEnumNames<Engine::FillMethod> = {"None", "Horizontal",
                                                                                          "Vertical", "Radial"};
