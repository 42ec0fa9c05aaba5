/*
 * Switches a button between two looks by moving its face and caption between two stored points and
 * toggling the shadow object. Enabling captures the points and hooks the pointer events, and
 * disabling unhooks them. Both looks go through PlaceFaceAt, so face and caption get the same
 * anchored point.
 */
#include "velkin/UI/SpriteButton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace Velkin::UI {

namespace {

// A missing rect gives the origin, so an unset part still yields a defined point.
glm::vec3 AnchoredOf(const Engine::RectTransform* rect) {
    if (!rect) return glm::vec3(0.0f);
    const glm::vec2 p = rect->AnchoredPosition();
    return {p.x, p.y, 0.0f};
}

}  // namespace

void SpriteButton::Describe(Engine::TypeBuilder& type) {
    DButton::Describe(type);
    type.Field("foreground", &SpriteButton::foreground)
        .Field("background", &SpriteButton::background)
        .Field("text", &SpriteButton::text)
        .Field("releasePosition", &SpriteButton::releasePosition)
        .Field("pressPosition", &SpriteButton::pressPosition)
        .Field("textRect", &SpriteButton::textRect)
        .Method("SetPressed", &SpriteButton::SetPressed)
        .Method("SetReleased", &SpriteButton::SetReleased);
}

void SpriteButton::OnEnabled() {
    DButton::OnEnabled();
    // Overwrites whatever content stored in these two fields.
    releasePosition = AnchoredOf(foreground.Get());
    pressPosition = AnchoredOf(background.Get());
    if (Engine::CanvasText* caption = text.Get())
        textRect = Engine::Ref<Engine::RectTransform>(caption->GetSceneObject().GetComponent<Engine::RectTransform>());
    // The handles are kept because OnDisabled removes by them; otherwise each enabling would add
    // one more reaction.
    _pressHandle = PointerDown.handlers.Add([this] { SetPressed(); }, this);
    _releaseHandle = PointerUp.handlers.Add([this] { SetReleased(); }, this);
}

void SpriteButton::OnDisabled() {
    PointerDown.handlers.Remove(_pressHandle);
    PointerUp.handlers.Remove(_releaseHandle);
    DButton::OnDisabled();
}

void SpriteButton::SetPressed() {
    PlaceFaceAt(pressPosition);
    if (Engine::RectTransform* shadow = background.Get()) shadow->GetSceneObject().SetActive(false);
}

void SpriteButton::SetReleased() {
    PlaceFaceAt(releasePosition);
    if (Engine::RectTransform* shadow = background.Get()) shadow->GetSceneObject().SetActive(true);
}

// With the shadow at (0, -8), a press puts both face and caption at (0, -8); z is dropped.
void SpriteButton::PlaceFaceAt(const glm::vec3& position) {
    const glm::vec2 point{position.x, position.y};
    if (Engine::RectTransform* face = foreground.Get()) face->SetAnchoredPosition(point);
    if (text.IsEmpty()) return;
    if (Engine::RectTransform* caption = textRect.Get()) caption->SetAnchoredPosition(point);
}

}  // namespace Velkin::UI
