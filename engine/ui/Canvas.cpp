#include "engine/ui/Canvas.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasService.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void Canvas::Describe(TypeBuilder& type) {
    type.Field("renderMode", &Canvas::mode_)
        .Field("sortingOrder", &Canvas::sortOrder_)
        .Field("referenceResolution", &Canvas::referenceResolution_)
        .Field("matchWidthOrHeight", &Canvas::match_)
        .Field("fadeStart", &Canvas::fadeStart)
        .Field("fadeEnd", &Canvas::fadeEnd);
}

float Canvas::DistanceFade(float distance) const {
    if (fadeEnd <= 0.0f) return 1.0f;
    if (fadeEnd <= fadeStart) return distance <= fadeEnd ? 1.0f : 0.0f;
    return std::clamp((fadeEnd - distance) / (fadeEnd - fadeStart), 0.0f, 1.0f);
}

void Canvas::OnEnabled() {
    if (listed_) return;
    if (Runtime* runtime = Runtime::TryCurrent())
        if (CanvasService* service = runtime->FindService<CanvasService>()) service->List(*this);
}

float Canvas::ScaleFactor(glm::vec2 screenSize) const {
    if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0)
        return 1.0f;
    // Blending the logarithms keeps a portrait and a landscape screen of the same area at
    // the same scale for a match of 0.5, which a linear blend would not.
    const float logWidth = std::log2(screenSize.x / referenceResolution_.x);
    const float logHeight = std::log2(screenSize.y / referenceResolution_.y);
    const float match = std::clamp(match_, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

}  // namespace Engine
