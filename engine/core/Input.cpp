/*
 * Maps keys to and from their script names and turns one frame's event list into input state that
 * can be queried. BeginFrame first clears what held only for the last frame, then applies the
 * events in order, then derives the two any-flags. Held keys, the held pointer and live touches
 * carry over between calls, so it has to run every frame, even without events, or old presses
 * would go on reading as new.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <string>

namespace Engine {
namespace {

// Indexed by the numeric value of Key, so the order must follow the enum. A forgotten name still
// compiles and leaves an empty string at the end.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames = {
    "unknown", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s",
    "t", "u", "v", "w", "x", "y", "z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "space", "enter",
    "escape", "tab", "backspace", "left", "right", "up", "down", "f1", "f2", "f3", "f4", "f5", "f6", "f7",
    "f8", "f9", "f10", "f11", "f12", "left shift", "right shift", "left ctrl", "right ctrl", "left alt",
    "right alt"};

}  // namespace

std::string_view KeyName(Key key) { return kKeyNames[static_cast<std::size_t>(key)]; }

std::optional<Key> KeyFromName(std::string_view name) {
    // Starts past Unknown, so "unknown" gives no key. The match is exact, including case.
    for (std::size_t i = 1; i < kKeyNames.size(); ++i)
        if (kKeyNames[i] == name) return static_cast<Key>(i);
    return std::nullopt;
}

void Input::BeginFrame(const std::vector<InputEvent>& events) {
    down_.fill(false);
    up_.fill(false);
    anyDown_ = false;
    pointerDown_ = pointerUp_ = false;

    // Touches that ended last frame are gone; the rest are stationary until they move.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    auto touch = [this](int finger) -> Touch* {
        auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == finger; });
        return it == touches_.end() ? nullptr : &*it;
    };

    for (const InputEvent& e : events) {
        switch (e.type) {
            case InputEvent::Type::KeyDown:
                // Only a change from released to held counts, so a repeated KeyDown is no second
                // press. Down and up within one frame leave down_ and up_ true and held_ false.
                if (!held_[Index(e.key)]) down_[Index(e.key)] = anyDown_ = true;
                held_[Index(e.key)] = true;
                break;
            case InputEvent::Type::KeyUp:
                if (held_[Index(e.key)]) up_[Index(e.key)] = true;
                held_[Index(e.key)] = false;
                break;
            case InputEvent::Type::PointerDown:
                if (!pointerHeld_) pointerDown_ = true;
                pointerHeld_ = true;
                pointerPosition_ = e.position;
                break;
            case InputEvent::Type::PointerMove:
                pointerPosition_ = e.position;
                break;
            case InputEvent::Type::PointerUp:
                if (pointerHeld_) pointerUp_ = true;
                pointerHeld_ = false;
                pointerPosition_ = e.position;
                break;
            case InputEvent::Type::TouchDown:
                if (Touch* t = touch(e.fingerId)) {
                    t->phase = TouchPhase::Began;
                    t->deltaPosition = {0, 0};
                    t->position = e.position;
                } else {
                    touches_.push_back({e.fingerId, e.position, {0, 0}, TouchPhase::Began});
                }
                break;
            case InputEvent::Type::TouchMove:
                if (Touch* t = touch(e.fingerId)) {
                    // Moves add up over the frame: x going from 10 to 14 to 15 gives a delta of 4
                    // + 1 = 5.
                    t->deltaPosition += e.position - t->position;
                    t->position = e.position;
                    // A touch that began in this frame keeps Began when it also moves, so its
                    // start is not hidden.
                    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                }
                break;
            case InputEvent::Type::TouchUp:
                if (Touch* t = touch(e.fingerId)) {
                    t->deltaPosition += e.position - t->position;
                    t->position = e.position;
                    t->phase = TouchPhase::Ended;
                }
                break;
        }
    }
    anyDown_ = anyDown_ || pointerDown_;
    // Index 0 is Key::Unknown and is skipped. anyDown_ is included so that a press already
    // released in this frame still counts.
    anyHeld_ = std::any_of(held_.begin() + 1, held_.end(), [](bool b) { return b; }) || pointerHeld_ || anyDown_;
}

}  // namespace Engine
