#pragma once

#include "engine/core/Input.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace Engine {

// Input from SDL's event queue for one window: keyboard keys, mouse button 1 as the
// primary pointer, touches (the first finger down also drives the primary pointer) and
// the window's close button. SDL reports window points from the top left; events come
// out in drawable pixels from the bottom left, y up, which is the game's screen when the
// runtime's screen size is the drawable size (larger than the window on high-DPI).
class SdlInput final : public InputBackend {
public:
    // Null: no window, sizes from SetSizes (tests).
    explicit SdlInput(SDL_Window* window);

    void Poll(long frame, std::vector<InputEvent>& out) override;
    bool QuitRequested() const override { return quit_; }

    // One SDL event into engine events (none for events that are not input).
    void Translate(const SDL_Event& event, std::vector<InputEvent>& out);
    // Used when there is no window.
    void SetSizes(glm::ivec2 windowSize, glm::ivec2 drawableSize);

    static Key KeyFromKeycode(std::int32_t keycode);
    // A window point (top left, y down) as a screen pixel (bottom left, y up).
    static glm::vec2 WindowToScreen(glm::vec2 point, glm::ivec2 windowSize, glm::ivec2 drawableSize);

private:
    void RefreshSizes();
    int FingerSlot(std::int64_t finger, bool create);
    void TouchEvent(InputEvent::Type type, std::int64_t finger, glm::vec2 normalised, std::vector<InputEvent>& out);

    SDL_Window* window_;
    glm::ivec2 windowSize_{540, 960};
    glm::ivec2 drawableSize_{540, 960};
    // SDL finger ids by engine finger id (slot); 0 marks a free slot.
    std::vector<std::int64_t> fingers_;
    std::vector<bool> fingerDown_;
    int pointerFinger_ = -1;  // the slot driving the primary pointer, -1 for none
    bool quit_ = false;
};

}  // namespace Engine
