#pragma once

#include <functional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Velkin::Utilities {

// Every input question the game asks, in one place, so gameplay never reads the engine's
// input directly. The pointer is the primary mouse button, to which the engine maps the
// first touch; each direction is either of two keys (arrow or WASD).
class DInput {
public:
    static glm::vec3 MousePosition();  // screen pixels, z = 0
    static bool IsMousePressed();      // went down this frame
    static bool IsMousePressing();     // held
    static bool IsMouseReleased();     // went up this frame
    // Over a raycast target of the interface; false when the game has no interface.
    static bool IsMouseOverGameObject();

    static bool IsLeftPressed();
    static bool IsRightPressed();
    static bool IsUpPressed();
    static bool IsDownPressed();
    static bool IsLeftPressing();
    static bool IsRightPressing();
    static bool IsUpPressing();
    static bool IsDownPressing();
    static bool IsLeftReleased();
    static bool IsRightReleased();
    static bool IsUpReleased();
    static bool IsDownReleased();

    // Clockwise from screen-up, in (0, 360]: right 90, down 180, left 270, up 360.
    static float GetAngleFromSwipe(const glm::vec2& swipe);
    // From the held direction keys (the swipe is not consulted). Right wins over left
    // and down over up; up is +z in 3D and +y in 2D.
    static glm::vec3 GetDirectionVectorFromArrowKeys(const glm::vec2& swipe, bool is3d = true);
    // The same, calling the callback of each held direction in the order left, right,
    // up, down; absent callbacks are skipped.
    static glm::vec3 GetDirectionVectorFromArrowKeys(const glm::vec2& swipe, const std::function<void()>& left,
                                                     const std::function<void()>& right,
                                                     const std::function<void()>& up,
                                                     const std::function<void()>& down, bool is3d = true);
    // Four 90-degree bands around `offset`; the band edges overlap and the last band ends
    // at offset + 314, so some angles (straight up with offset 0) give (0, 0).
    static glm::vec2 GetDirectionVectorFromSwipe(const glm::vec2& swipe, float offset = 0);
};

}  // namespace Velkin::Utilities
