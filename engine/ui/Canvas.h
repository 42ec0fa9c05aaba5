#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"

#include <glm/glm.hpp>

namespace Engine {

class TypeBuilder;

enum class CanvasMode { ScreenSpace, WorldSpace };

// The root of a tree of UI elements. A screen-space canvas covers the screen and scales
// its canvas units with the screen against a reference resolution: `matchWidthOrHeight`
// 0 follows the width, 1 the height, values between blend the two (geometrically).
// A world-space canvas is a rectangle in its object's local plane (its RectTransform's
// size delta, in the object's local units, about its pivot), projected through the
// canvas service's camera. Canvases draw in ascending sort order; for equal orders, in
// scene then creation order. A canvas below another canvas is laid out as part of it.
class Canvas : public Component {
public:
    Canvas() { AddKinds(kKindUiCanvas); }
    static void Describe(TypeBuilder& type);

    CanvasMode Mode() const { return mode_; }
    void SetMode(CanvasMode mode) { mode_ = mode; UiChanged(); }
    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order) { sortOrder_ = order; UiChanged(); }
    glm::vec2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(glm::vec2 resolution) { referenceResolution_ = resolution; UiChanged(); }
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match) { match_ = match; UiChanged(); }

    // Pixels per canvas unit of a screen-space canvas on a screen of `screenSize` pixels.
    float ScaleFactor(glm::vec2 screenSize) const;

    // A world-space canvas fades out between `fadeStart` and `fadeEnd` units from the camera
    // (a far label is clutter); a `fadeEnd` of 0 keeps it whole at any distance.
    float fadeStart = 0.0f;
    float fadeEnd = 0.0f;
    float DistanceFade(float distance) const;

protected:
    // Puts the canvas on the canvas service's list, so that layout need not search the
    // scenes for canvases. Subclasses that override it call it.
    void OnEnabled() override;

private:
    friend class CanvasService;
    bool listed_ = false;  // on the service's list (it is never taken off while alive)
    CanvasMode mode_ = CanvasMode::ScreenSpace;
    int sortOrder_ = 0;
    glm::vec2 referenceResolution_{1080.0f, 1920.0f};
    float match_ = 0.0f;
};

}  // namespace Engine

template <>
inline constexpr std::array<std::string_view, 2> Engine::kEnumNames<Engine::CanvasMode> = {"ScreenSpace",
                                                                                          "WorldSpace"};
