/*
 * Drains SDL's event queue once per poll and turns key, mouse, touch and close events into engine
 * events. Mouse and touch points are both brought to drawable pixels with y up, using sizes that
 * are refreshed before the queue is read. Touches go through a table that gives each held finger a
 * small slot number, and one of those slots also drives the primary pointer. Slots and pointer
 * state carry over between polls, so a finger's events must be translated in the order they
 * arrive.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>

namespace Engine {

SdlInput::SdlInput(SDL_Window* window) : window_(window) { RefreshSizes(); }

void SdlInput::SetSizes(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    // At least 1 by 1, so a window reported with no size still gives usable scales.
    windowSize_ = glm::max(windowSize, glm::ivec2(1));
    drawableSize_ = glm::max(drawableSize, glm::ivec2(1));
}

void SdlInput::RefreshSizes() {
    // Without a window the sizes last given to SetSizes stay in force.
    if (!window_) return;
    glm::ivec2 window, drawable;
    SDL_GetWindowSize(window_, &window.x, &window.y);
    SDL_GL_GetDrawableSize(window_, &drawable.x, &drawable.y);
    SetSizes(window, drawable);
}

// Scales to drawable pixels and flips y. With a window of 540 by 960 and a drawable of 1080 by
// 1920 the scale is 2, so the point (100, 200) becomes (200, (960 - 200) * 2) = (200, 1520).
glm::vec2 SdlInput::WindowToScreen(glm::vec2 point, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    const glm::vec2 scale = glm::vec2(drawableSize) / glm::vec2(glm::max(windowSize, glm::ivec2(1)));
    return glm::vec2(point.x * scale.x, (static_cast<float>(windowSize.y) - point.y) * scale.y);
}

void SdlInput::Poll(long, std::vector<InputEvent>& out) {
    RefreshSizes();
    SDL_Event event;
    while (SDL_PollEvent(&event)) Translate(event, out);
}

Key SdlInput::KeyFromKeycode(std::int32_t keycode) {
    // The ranges here are mapped by offset, so Key must list A to Z, Num0 to Num9 and F1 to F12
    // without gaps and in SDL's order. SDLK_c, for example, gives Key::A + 2.
    if (keycode >= SDLK_a && keycode <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (keycode - SDLK_a));
    if (keycode >= SDLK_0 && keycode <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Num0) + (keycode - SDLK_0));
    if (keycode >= SDLK_F1 && keycode <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (keycode - SDLK_F1));
    switch (keycode) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        default: return Key::Unknown;
    }
}

// Returns the slot of a finger that is down, or -1 if it has none and create is false. With slots
// 0 and 1 held, lifting the first frees slot 0, and the next new finger gets 0 while the other
// keeps 1.
int SdlInput::FingerSlot(std::int64_t finger, bool create) {
    for (std::size_t i = 0; i < fingers_.size(); ++i)
        if (fingerDown_[i] && fingers_[i] == finger) return static_cast<int>(i);
    if (!create) return -1;
    // The lowest free slot, so finger ids stay small and are reused as fingers lift.
    for (std::size_t i = 0; i < fingers_.size(); ++i)
        if (!fingerDown_[i]) {
            fingers_[i] = finger;
            fingerDown_[i] = true;
            return static_cast<int>(i);
        }
    fingers_.push_back(finger);
    fingerDown_.push_back(true);
    return static_cast<int>(fingers_.size() - 1);
}

void SdlInput::TouchEvent(InputEvent::Type type, std::int64_t finger, glm::vec2 normalised,
                          std::vector<InputEvent>& out) {
    // Only a touch going down may claim a slot.
    const int slot = FingerSlot(finger, type == InputEvent::Type::TouchDown);
    if (slot < 0) return;  // a move or lift of a finger that went down before we looked
    // SDL gives touches as fractions of the window from the top left, so they scale by the
    // drawable size directly: y = 0.25 on a height of 960 becomes 720.
    const glm::vec2 position(normalised.x * static_cast<float>(drawableSize_.x),
                             (1.0f - normalised.y) * static_cast<float>(drawableSize_.y));
    out.push_back(InputEvent{.type = type, .position = position, .fingerId = slot});
    // The pointer is taken only on a touch down and only while no finger has it. If the driving
    // finger lifts while a second is held, the pointer is released and the second does not take
    // over; the next finger to go down does.
    if (type == InputEvent::Type::TouchDown && pointerFinger_ < 0) pointerFinger_ = slot;
    if (slot == pointerFinger_) {
        const auto pointer = type == InputEvent::Type::TouchDown ? InputEvent::Type::PointerDown
                             : type == InputEvent::Type::TouchUp ? InputEvent::Type::PointerUp
                                                                 : InputEvent::Type::PointerMove;
        out.push_back(InputEvent{.type = pointer, .position = position});
        if (type == InputEvent::Type::TouchUp) pointerFinger_ = -1;
    }
    // Freed last, after the events that carry the slot. The entry is marked and not erased, since
    // erasing would shift the ids of fingers still held.
    if (type == InputEvent::Type::TouchUp) fingerDown_[static_cast<std::size_t>(slot)] = false;
}

void SdlInput::Translate(const SDL_Event& event, std::vector<InputEvent>& out) {
    switch (event.type) {
        // Nothing here resets quit_, so a request to quit stays visible to later calls.
        case SDL_QUIT: quit_ = true; break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
            // Refreshed at once, so events later in the same queue are converted with the new
            // size.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) RefreshSizes();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat) break;  // held keys stay held; the OS repeat is not a press
            // Uses the keycode, which follows the keyboard layout, not the key's physical place.
            const Key key = KeyFromKeycode(event.key.keysym.sym);
            if (key == Key::Unknown) break;
            out.push_back(InputEvent{.type = event.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp,
                                     .key = key});
            break;
        }
        // Touches arrive as touch events; SDL's mouse copies of them would press twice.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Buttons other than the left one produce no events.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            out.push_back(InputEvent{
                .type = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp,
                .position = WindowToScreen({float(event.button.x), float(event.button.y)}, windowSize_, drawableSize_)});
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            // Sent whether or not a button is held.
            out.push_back(InputEvent{
                .type = InputEvent::Type::PointerMove,
                .position = WindowToScreen({float(event.motion.x), float(event.motion.y)}, windowSize_, drawableSize_)});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // And the mouse's touch copies (where SDL makes them) would press twice too.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            const auto type = event.type == SDL_FINGERDOWN   ? InputEvent::Type::TouchDown
                              : event.type == SDL_FINGERUP ? InputEvent::Type::TouchUp
                                                           : InputEvent::Type::TouchMove;
            TouchEvent(type, event.tfinger.fingerId, {event.tfinger.x, event.tfinger.y}, out);
            break;
        }
        default: break;
    }
}

}  // namespace Engine
