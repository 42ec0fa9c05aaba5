#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"

namespace Engine {
class CameraComponent;
class CanvasText;
}  // namespace Engine

namespace Velkin::UI {

// A world-space label (a canvas over a character's head) that keeps clear of the other
// labels carrying this component: where its text would cover the text of one nearer the
// camera on screen, it rises above that one along the screen's up, and it settles back
// as the way clears. Nearer labels keep their places, so the one in front reads whole and
// a bunch of them stacks instead of piling up. The text's size on screen is estimated from
// its characters and font size, within its canvas's rectangle.
//
// The first label to run in a frame places them all, in one pass over the labels found.
class KeepClearOfLabels : public Engine::Component {
public:
    float _margin = 4;  // pixels between two labels
    float _rate = 8;    // share of the way to its place it covers per real second

    static void Describe(Engine::TypeBuilder& type);

    // Pixels it stands above its own place now.
    float Lift() const { return _shown; }

protected:
    void OnStart() override;
    void OnLateUpdate() override;

private:
    struct Placement {
        KeepClearOfLabels* label;
        glm::vec3 base;       // world position of its own place
        glm::vec2 centre;     // on screen, at its own place
        glm::vec2 half;       // half the text's size on screen
        float depth;
        float pixelsPerUnit;  // at its depth
        float lift;
    };
    void PlaceAll(const Engine::CameraComponent& camera);
    bool Measure(const Engine::CameraComponent& camera, Placement& out);

    glm::vec3 _baseLocal{0};
    bool _started = false;
    long _placedFrame = -1;
    float _shown = 0;
    // Kept between frames so that placing allocates nothing once grown.
    std::vector<KeepClearOfLabels*> _found;
    std::vector<Placement> _placements;
};

}  // namespace Velkin::UI
