/*
 * Answers pointer, direction-key and swipe questions. Pointer and key answers come from the
 * current runtime's input on each call, so nothing is remembered here between calls. Key questions
 * pair an arrow key with a letter key through three small helpers, and the arrow-key vector is
 * built from the held-key answers. The swipe functions are arithmetic on the vector passed in: it
 * becomes an angle, which is then matched against bands.
 */
#include "velkin/Utilities/DInput.h"

#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasService.h"
#include "velkin/Utilities/MathSugar.h"

namespace Velkin::Utilities {
namespace {

using Engine::Key;

const Engine::Input& In() { return Engine::Runtime::Current().GetInput(); }

// The two keys are tested independently, so pressing A while Left is already held still counts as
// a new press of left.
bool Pressed(Key a, Key b) { return In().GetKeyDown(a) || In().GetKeyDown(b); }
bool Pressing(Key a, Key b) { return In().GetKey(a) || In().GetKey(b); }
// Letting go of one key reports a release even while the other is held, so a direction can be
// released and still pressing in the same frame.
bool Released(Key a, Key b) { return In().GetKeyUp(a) || In().GetKeyUp(b); }

}  // namespace

glm::vec3 DInput::MousePosition() {
    const glm::vec2 p = In().PointerPosition();
    return {p.x, p.y, 0};
}
bool DInput::IsMousePressed() { return In().GetPointerDown(); }
bool DInput::IsMousePressing() { return In().GetPointer(); }
bool DInput::IsMouseReleased() { return In().GetPointerUp(); }

bool DInput::IsMouseOverGameObject() {
    auto* canvases = Engine::Runtime::Current().FindService<Engine::CanvasService>();
    return canvases && canvases->IsPointerOverUi();
}

bool DInput::IsLeftPressed() { return Pressed(Key::Left, Key::A); }
bool DInput::IsRightPressed() { return Pressed(Key::Right, Key::D); }
bool DInput::IsUpPressed() { return Pressed(Key::Up, Key::W); }
bool DInput::IsDownPressed() { return Pressed(Key::Down, Key::S); }
bool DInput::IsLeftPressing() { return Pressing(Key::Left, Key::A); }
bool DInput::IsRightPressing() { return Pressing(Key::Right, Key::D); }
bool DInput::IsUpPressing() { return Pressing(Key::Up, Key::W); }
bool DInput::IsDownPressing() { return Pressing(Key::Down, Key::S); }
bool DInput::IsLeftReleased() { return Released(Key::Left, Key::A); }
bool DInput::IsRightReleased() { return Released(Key::Right, Key::D); }
bool DInput::IsUpReleased() { return Released(Key::Up, Key::W); }
bool DInput::IsDownReleased() { return Released(Key::Down, Key::S); }

float DInput::GetAngleFromSwipe(const glm::vec2& swipe) { return 360.0f - MathSugar::Angle360({0, 1}, swipe); }

glm::vec3 DInput::GetDirectionVectorFromArrowKeys(const glm::vec2& swipe, bool is3d) {
    return GetDirectionVectorFromArrowKeys(swipe, {}, {}, {}, {}, is3d);
}

glm::vec3 DInput::GetDirectionVectorFromArrowKeys(const glm::vec2&, const std::function<void()>& left,
                                                  const std::function<void()>& right, const std::function<void()>& up,
                                                  const std::function<void()>& down, bool is3d) {
    // All four directions are read before a callback runs, so input changed by a callback cannot
    // alter the vector returned.
    const bool l = IsLeftPressing(), r = IsRightPressing(), u = IsUpPressing(), d = IsDownPressing();
    if (l && left) left();
    if (r && right) right();
    if (u && up) up();
    if (d && down) down();
    glm::vec3 result(0);
    result.x = r ? 1.0f : l ? -1.0f : 0.0f;
    if (is3d)
        result.z = d ? -1.0f : u ? 1.0f : 0.0f;
    else
        result.y = d ? -1.0f : u ? 1.0f : 0.0f;
    return result;
}

glm::vec2 DInput::GetDirectionVectorFromSwipe(const glm::vec2& swipe, float offset) {
    const float a = GetAngleFromSwipe(swipe);
    // Bands are tested in order with both ends included, so a shared edge belongs to the earlier
    // band: with offset 0, an angle of 45 gives (0, -1), not (-1, 0).
    if (offset - 45 <= a && a <= offset + 45) return {0, -1};
    if (offset + 45 <= a && a <= offset + 135) return {-1, 0};
    if (offset + 135 <= a && a <= offset + 225) return {0, 1};
    if (offset + 225 <= a && a <= offset + 314) return {1, 0};
    return {0, 0};
}

}  // namespace Velkin::Utilities
