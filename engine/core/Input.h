#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace Engine {

enum class Key : std::uint8_t {
    Unknown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Space, Enter, Escape, Tab, Backspace, Left, Right, Up, Down,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Count
};

// Lower-case names as input scripts write them: "space", "r", "left", "f1", "0".
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0};
    glm::vec2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Began;
};

// One input happening, as a backend reports it. Positions are screen pixels with the
// origin at the bottom left and y growing upwards.
struct InputEvent {
    enum class Type { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp, TouchDown, TouchMove, TouchUp };
    Type type = Type::KeyDown;
    Key key = Key::Unknown;
    glm::vec2 position{0};
    int fingerId = 0;
};

// Where events come from: SDL for a window, a script for tests, the autopilot, replays.
class InputBackend {
public:
    virtual ~InputBackend() = default;
    // Appends the events of frame `frame` (counted from 1) to `out`.
    virtual void Poll(long frame, std::vector<InputEvent>& out) = 0;
    // True when the backend asks the game to close (the window's close button).
    virtual bool QuitRequested() const { return false; }
};

// Input state of the current frame: what is held, and what went down or up in it.
// Pointer button 0 is the primary pointer (mouse button 1 or the first touch).
//
// A press that began in this frame counts as held for this frame even when its release
// arrived in the same frame: a touchpad tap or a quick click often brings down and up
// between two polls, and a "held" query that read only the state at the end of the frame
// would never see it. From the next frame on such a press is over.
class Input {
public:
    bool GetKey(Key key) const { return held_[Index(key)] || down_[Index(key)]; }
    bool GetKeyDown(Key key) const { return down_[Index(key)]; }
    bool GetKeyUp(Key key) const { return up_[Index(key)]; }
    bool AnyKey() const { return anyHeld_; }
    bool AnyKeyDown() const { return anyDown_; }

    bool GetPointer() const { return pointerHeld_ || pointerDown_; }
    bool GetPointerDown() const { return pointerDown_; }
    bool GetPointerUp() const { return pointerUp_; }
    glm::vec2 PointerPosition() const { return pointerPosition_; }

    const std::vector<Touch>& Touches() const { return touches_; }
    std::size_t TouchCount() const { return touches_.size(); }

    // Applies one frame's events. Called by the runtime at the start of every frame;
    // tests may call it directly.
    void BeginFrame(const std::vector<InputEvent>& events);

private:
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);

    std::array<bool, kKeys> held_{}, down_{}, up_{};
    bool anyHeld_ = false, anyDown_ = false;
    bool pointerHeld_ = false, pointerDown_ = false, pointerUp_ = false;
    glm::vec2 pointerPosition_{0};
    std::vector<Touch> touches_;
};

}  // namespace Engine
