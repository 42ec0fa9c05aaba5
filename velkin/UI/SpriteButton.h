#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/CanvasText.h"
#include "engine/ui/RectTransform.h"
#include "velkin/Common/Event.h"
#include "velkin/UI/DButton.h"

namespace Velkin::UI {

// A button drawn as a face over its shadow: pressing drops the face (and caption) onto the
// shadow's place and hides the shadow. The layout found at each enabling is the released
// look, so designers can move the parts in content without touching these fields.
class SpriteButton : public DButton {
public:
    Engine::Ref<Engine::RectTransform> foreground;
    Engine::Ref<Engine::RectTransform> background;
    Engine::Ref<Engine::CanvasText> text;
    glm::vec3 releasePosition{0.0f};
    glm::vec3 pressPosition{0.0f};
    Engine::Ref<Engine::RectTransform> textRect;

    static void Describe(Engine::TypeBuilder& type);

    void SetPressed();
    void SetReleased();

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void PlaceFaceAt(const glm::vec3& position);

    Common::Event<>::Handle _pressHandle = 0;
    Common::Event<>::Handle _releaseHandle = 0;
};

}  // namespace Velkin::UI
