#pragma once

#include <filesystem>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Error.h"
#include "engine/core/Input.h"

namespace Engine {

// A bad input script; what() is "FILE:LINE: expected WHAT".
class InputScriptError : public Error {
public:
    using Error::Error;
};

// Input read from a script, one event per line: `FRAME ACTION ARGS`, '#' starts a
// comment. Actions: key-down KEY, key-up KEY, pointer-down X Y, pointer-move X Y,
// pointer-up X Y, tap X Y (down on FRAME, up on the next frame), touch-down FINGER X Y,
// touch-move FINGER X Y, touch-up FINGER X Y. Frames count from 1;
// coordinates are screen pixels, origin bottom left, y up. Code (the autopilot) may
// queue more events while the game runs.
//
// Limits, so that no file can take the game's memory: a line holds at most kMaxLineBytes,
// a file at most kMaxFileBytes, frames go up to kMaxFrame (over a year at 60 frames a
// second), coordinates are finite. The file is read line by line, never whole.
class ScriptedInput final : public InputBackend {
public:
    static constexpr std::size_t kMaxLineBytes = 4096;
    static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;
    static constexpr long kMaxFrame = 2147483647;

    ScriptedInput() = default;
    static ScriptedInput Parse(std::string_view text, const std::string& fileName);
    static ScriptedInput Load(const std::filesystem::path& file);

    // Frames beyond kMaxFrame are never polled; their events are dropped.
    void Queue(long frame, const InputEvent& event);
    void QueueTap(long frame, glm::vec2 position);

    void Poll(long frame, std::vector<InputEvent>& out) override;
    bool Empty() const { return next_ == events_.size(); }

private:
    struct Timed {
        long frame;
        InputEvent event;
    };
    void ParseLine(std::string_view line, std::size_t lineNumber, const std::string& fileName);
    void Sort();

    // Ordered by frame, then by the order queued; events before next_ were handed out.
    std::vector<Timed> events_;
    std::size_t next_ = 0;
};

}  // namespace Engine
