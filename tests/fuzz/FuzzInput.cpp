// Input scripts (--input): any bytes are either a script or one error line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/input/ScriptedInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        Engine::ScriptedInput script = Engine::ScriptedInput::Parse(text, "fuzz.txt");
        std::vector<Engine::InputEvent> events;
        // Poll as the game would, through the frames the script names and the last one.
        for (long frame = 1; frame <= 64 && !script.Empty(); ++frame) script.Poll(frame, events);
        script.Poll(Engine::ScriptedInput::kMaxFrame, events);
        script.QueueTap(Engine::ScriptedInput::kMaxFrame, {1, 1});
    } catch (const Engine::InputScriptError& error) {
        const std::string_view line = error.what();
        // One line, and no raw byte of the file echoed back.
        if (line.find('\n') != std::string_view::npos) __builtin_trap();
        for (const char c : line)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) __builtin_trap();
    }
    return 0;
}
