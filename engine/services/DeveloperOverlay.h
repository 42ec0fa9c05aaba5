#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasText.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

class Scene;

// The developer console's panel: a screen-space canvas drawn above every game canvas,
// with a dark translucent box in the top-left corner that lists "name: value" lines.
// Its objects live in the scene kept across loads, so level changes do not take it
// away; when something destroys them anyway, the next Show builds them again.
class DeveloperOverlay {
public:
    // The canvas sort order: above anything a game sets.
    static constexpr int kSortOrder = 32000;
    static constexpr const char* kObjectName = "Developer Console";

    // Shows the panel (made in `scene` when missing) listing `watches`.
    void Show(Scene& scene, const std::vector<std::pair<std::string, std::string>>& watches);
    void Hide();

    bool Visible() const;
    // The drawn text (empty while the panel was never made or has been destroyed).
    std::string Text() const;
    SceneObject* Root() const { return root_.Get(); }

private:
    void Build(Scene& scene);

    Ref<SceneObject> root_;
    Ref<RectTransform> panel_;
    Ref<CanvasText> text_;
    std::string shown_;  // the text last written, so an unchanged list rewrites nothing
};

}  // namespace Engine
