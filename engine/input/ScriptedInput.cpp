#include "engine/input/ScriptedInput.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace Engine {
namespace {

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

template <class T>
bool ParseNumber(std::string_view word, T& out) {
    const char* end = word.data() + word.size();
    auto result = std::from_chars(word.data(), end, out);
    return result.ec == std::errc() && result.ptr == end;
}

}  // namespace

void ScriptedInput::QueueTap(long frame, glm::vec2 position) {
    Queue(frame, {InputEvent::Type::PointerDown, Key::Unknown, position, 0});
    Queue(frame + 1, {InputEvent::Type::PointerUp, Key::Unknown, position, 0});
}

ScriptedInput ScriptedInput::Parse(std::string_view text, const std::string& fileName) {
    ScriptedInput script;
    std::size_t lineNumber = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const auto words = Words(line);
        if (words.empty()) continue;

        auto fail = [&](const std::string& expected) -> InputScriptError {
            return InputScriptError(fileName + ":" + std::to_string(lineNumber) + ": expected " + expected);
        };
        long frame = 0;
        if (!ParseNumber(words[0], frame) || frame < 1) throw fail("a frame number of at least 1, got '" + std::string(words[0]) + "'");
        if (words.size() < 2) throw fail("an action after the frame number");
        const std::string_view action = words[1];

        if (action == "key-down" || action == "key-up") {
            if (words.size() != 3) throw fail("one key name after " + std::string(action));
            auto key = KeyFromName(words[2]);
            if (!key) throw fail("a key name such as space, r, a, left or f1, got '" + std::string(words[2]) + "'");
            script.Queue(frame, {action == "key-down" ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, *key, {0, 0}, 0});
            continue;
        }
        if (action == "touch-down" || action == "touch-move" || action == "touch-up") {
            // Fingers other than the first, as a recording of a touch screen holds them.
            int finger = 0;
            float x = 0, y = 0;
            if (words.size() != 5 || !ParseNumber(words[2], finger) || finger < 0 || !ParseNumber(words[3], x) ||
                !ParseNumber(words[4], y))
                throw fail("a finger number and two numbers X Y after " + std::string(action));
            const auto type = action == "touch-down" ? InputEvent::Type::TouchDown
                              : action == "touch-up" ? InputEvent::Type::TouchUp
                                                     : InputEvent::Type::TouchMove;
            script.Queue(frame, {type, Key::Unknown, {x, y}, finger});
            continue;
        }
        InputEvent::Type type;
        if (action == "pointer-down") type = InputEvent::Type::PointerDown;
        else if (action == "pointer-move") type = InputEvent::Type::PointerMove;
        else if (action == "pointer-up") type = InputEvent::Type::PointerUp;
        else if (action == "tap") type = InputEvent::Type::PointerDown;
        else throw fail("one of key-down, key-up, pointer-down, pointer-move, pointer-up, tap, got '" + std::string(action) + "'");
        float x = 0, y = 0;
        if (words.size() != 4 || !ParseNumber(words[2], x) || !ParseNumber(words[3], y))
            throw fail("two numbers X Y after " + std::string(action));
        if (action == "tap")
            script.QueueTap(frame, {x, y});
        else
            script.Queue(frame, {type, Key::Unknown, {x, y}, 0});
    }
    return script;
}

ScriptedInput ScriptedInput::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw InputScriptError(file.string() + ":0: expected a readable input file");
    std::stringstream buffer;
    buffer << in.rdbuf();
    return Parse(buffer.str(), file.string());
}

void ScriptedInput::Poll(long frame, std::vector<InputEvent>& out) {
    // Everything due up to this frame, so a frame queued in the past still arrives.
    while (!events_.empty() && events_.begin()->first <= frame) {
        auto& list = events_.begin()->second;
        out.insert(out.end(), list.begin(), list.end());
        events_.erase(events_.begin());
    }
}

}  // namespace Engine
