#pragma once

#include <filesystem>
#include <map>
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
class ScriptedInput final : public InputBackend {
public:
    ScriptedInput() = default;
    static ScriptedInput Parse(std::string_view text, const std::string& fileName);
    static ScriptedInput Load(const std::filesystem::path& file);

    void Queue(long frame, const InputEvent& event) { events_[frame].push_back(event); }
    void QueueTap(long frame, glm::vec2 position);

    void Poll(long frame, std::vector<InputEvent>& out) override;
    bool Empty() const { return events_.empty(); }

private:
    std::map<long, std::vector<InputEvent>> events_;
};

}  // namespace Engine
