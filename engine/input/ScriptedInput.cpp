/*
 * Turns a text script into input events and hands them out as frames are polled. Parse and Load
 * cut the text into lines, ParseLine checks each line and appends its events, and one sort follows
 * when the last line is in. Queue adds further events later at their place in that order. All of
 * it works on one list and the index next_: events before it are done with, the rest are still
 * due. A bad line or an unreadable file throws InputScriptError.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace Engine {
namespace {

// Splits at blanks into views of the given line, so the words live only as long as its text. '\r'
// counts as a blank, which lets files with Windows line ends parse alike.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Trailing blanks leave start at the end of the line and add no empty word.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

template <class T>
bool ParseNumber(std::string_view word, T& out) {
    const char* end = word.data() + word.size();
    auto result = std::from_chars(word.data(), end, out);
    // The whole word must be used up: "12x" stops at the 'x' and is refused, as is a number too
    // large for T.
    return result.ec == std::errc() && result.ptr == end;
}

// Bytes of a script as an error line may show them: at most 40, control and non-ASCII
// bytes escaped, so a binary file cannot write raw bytes to the terminal.
std::string ShownScriptWord(std::string_view word) {
    // Counts bytes of the script, not of the output, where an escaped byte takes four characters.
    constexpr std::size_t kMost = 40;
    std::string out;
    for (std::size_t i = 0; i < word.size() && i < kMost; ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        // The backslash is escaped too, so a literal "\x41" in the script cannot be mistaken for
        // an escaped byte.
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            // Backslash, 'x', two hex digits and the closing zero.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        }
    }
    if (word.size() > kMost) out += "...";
    return out;
}

}  // namespace

void ScriptedInput::Queue(long frame, const InputEvent& event) {
    if (frame > kMaxFrame) return;
    // The autopilot queues for frames to come, which go at the end.
    if (events_.empty() || events_.back().frame <= frame) {
        events_.push_back({frame, event});
        return;
    }
    // The search starts at next_, since an event placed before it would not be handed out. With
    // frames 3, 5, 8, 8, 12 and next_ at 2, an event for frame 8 lands after both 8s, and one for
    // frame 4 lands at index 2, due at the next poll.
    auto at = std::upper_bound(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end(), frame,
                               [](long f, const Timed& t) { return f < t.frame; });
    events_.insert(at, {frame, event});
}

void ScriptedInput::QueueTap(long frame, glm::vec2 position) {
    Queue(frame, {InputEvent::Type::PointerDown, Key::Unknown, position, 0});
    // A tap on the last frame has no release. The test also keeps frame + 1 from overflowing where
    // long is 32 bits.
    if (frame < kMaxFrame) Queue(frame + 1, {InputEvent::Type::PointerUp, Key::Unknown, position, 0});
}

void ScriptedInput::ParseLine(std::string_view line, std::size_t lineNumber, const std::string& fileName) {
    auto fail = [&](const std::string& expected) -> InputScriptError {
        return InputScriptError(fileName + ":" + std::to_string(lineNumber) + ": expected " + expected);
    };
    // Measured before the comment is cut off, so a long comment counts towards the limit.
    if (line.size() > kMaxLineBytes) throw fail("a line of at most " + std::to_string(kMaxLineBytes) + " bytes");
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const auto words = Words(line);
    // Blank lines and lines with only a comment are allowed and still count in the line numbers.
    if (words.empty()) return;

    long frame = 0;
    if (!ParseNumber(words[0], frame) || frame < 1)
        throw fail("a frame number of at least 1, got '" + ShownScriptWord(words[0]) + "'");
    if (frame > kMaxFrame) throw fail("a frame number of at most " + std::to_string(kMaxFrame) + ", got '" + ShownScriptWord(words[0]) + "'");
    if (words.size() < 2) throw fail("an action after the frame number");
    const std::string_view action = words[1];

    if (action == "key-down" || action == "key-up") {
        if (words.size() != 3) throw fail("one key name after " + std::string(action));
        auto key = KeyFromName(words[2]);
        if (!key) throw fail("a key name such as space, r, a, left or f1, got '" + ShownScriptWord(words[2]) + "'");
        // Appended without regard to order, so the list must go through Sort before it is polled.
        events_.push_back({frame, {action == "key-down" ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, *key, {0, 0}, 0}});
        return;
    }
    if (action == "touch-down" || action == "touch-move" || action == "touch-up") {
        // Fingers other than the first, as a recording of a touch screen holds them.
        int finger = 0;
        float x = 0, y = 0;
        // The word count is tested first, which keeps the reads of words[2] to words[4] in range.
        if (words.size() != 5 || !ParseNumber(words[2], finger) || finger < 0 || !ParseNumber(words[3], x) ||
            !ParseNumber(words[4], y) || !std::isfinite(x) || !std::isfinite(y))
            throw fail("a finger number and two finite numbers X Y after " + std::string(action));
        const auto type = action == "touch-down" ? InputEvent::Type::TouchDown
                          : action == "touch-up" ? InputEvent::Type::TouchUp
                                                 : InputEvent::Type::TouchMove;
        events_.push_back({frame, {type, Key::Unknown, {x, y}, finger}});
        return;
    }
    InputEvent::Type type;
    if (action == "pointer-down") type = InputEvent::Type::PointerDown;
    else if (action == "pointer-move") type = InputEvent::Type::PointerMove;
    else if (action == "pointer-up") type = InputEvent::Type::PointerUp;
    else if (action == "tap") type = InputEvent::Type::PointerDown;
    else throw fail("one of key-down, key-up, pointer-down, pointer-move, pointer-up, tap, got '" + ShownScriptWord(action) + "'");
    float x = 0, y = 0;
    // from_chars reads "nan" and "inf" as numbers; no screen has such a point.
    if (words.size() != 4 || !ParseNumber(words[2], x) || !ParseNumber(words[3], y) || !std::isfinite(x) || !std::isfinite(y))
        throw fail("two finite numbers X Y after " + std::string(action));
    // Appended as read and sorted once at the end: a file in reverse order must not cost
    // a shift per line.
    events_.push_back({frame, {type, Key::Unknown, {x, y}, 0}});
    // The press of the tap was appended just above; this is its release, one frame later at the
    // same point.
    if (action == "tap" && frame < kMaxFrame) events_.push_back({frame + 1, {InputEvent::Type::PointerUp, Key::Unknown, {x, y}, 0}});
}

void ScriptedInput::Sort() {
    // Must be stable: events of one frame keep the order of their lines. After "5 tap 1 1" and "6
    // key-down space", frame 6 gives the tap's release first, then the key.
    std::stable_sort(events_.begin(), events_.end(), [](const Timed& a, const Timed& b) { return a.frame < b.frame; });
}

ScriptedInput ScriptedInput::Parse(std::string_view text, const std::string& fileName) {
    ScriptedInput script;
    std::size_t lineNumber = 0;
    std::size_t pos = 0;
    // With <= the text after the last '\n' is parsed as well; when it is empty it counts as a
    // blank line. For "a\nb" the lines end at 1 and 3, and pos then becomes 4 and stops the loop.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        script.ParseLine(text.substr(pos, end - pos), ++lineNumber, fileName);
        pos = end + 1;
    }
    script.Sort();
    return script;
}

ScriptedInput ScriptedInput::Load(const std::filesystem::path& file) {
    const std::string name = file.string();
    auto fail = [&](const std::string& expected) { return InputScriptError(name + ":0: expected " + expected); };
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (std::filesystem::is_directory(status)) throw fail("a readable input file, not a directory");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw fail("a readable input file");
    // Regular files are checked up front; pipes and devices (/dev/zero) by what they yield.
    if (std::filesystem::is_regular_file(status)) {
        const auto size = std::filesystem::file_size(file, error);
        // If the size cannot be read, the running total below still enforces the limit.
        if (!error && size > kMaxFileBytes)
            throw fail("an input file of at most " + std::to_string(kMaxFileBytes >> 20) + " MiB, not " +
                       std::to_string(size) + " bytes");
    }
    ScriptedInput script;
    std::string line;
    std::uintmax_t total = 0;
    std::size_t lineNumber = 0;
    char buffer[1 << 14];
    bool more = true;
    // Reads in blocks and cuts lines itself: getline would first build a line of any length.
    while (more) {
        in.read(buffer, sizeof buffer);
        const std::streamsize got = in.gcount();
        // A short block means the end of the input. A file that fills its last block exactly takes
        // one more read, which yields nothing.
        more = got == static_cast<std::streamsize>(sizeof buffer);
        if (in.bad()) throw fail("a readable input file");
        total += static_cast<std::uintmax_t>(got);
        // Counts the bytes really read, so a regular file that grows after the size check is
        // caught too.
        if (total > kMaxFileBytes) throw fail("an input file of at most " + std::to_string(kMaxFileBytes >> 20) + " MiB");
        for (std::streamsize i = 0; i < got; ++i) {
            if (buffer[i] == '\n') {
                script.ParseLine(line, ++lineNumber, name);
                line.clear();
            } else if (line.size() <= kMaxLineBytes) {
                line += buffer[i];
            } else {
                script.ParseLine(line, lineNumber + 1, name);  // throws: too long
            }
        }
    }
    // The last line need not end in '\n'; after a final '\n' this parses an empty line.
    script.ParseLine(line, ++lineNumber, name);
    script.Sort();
    return script;
}

void ScriptedInput::Poll(long frame, std::vector<InputEvent>& out) {
    // Everything due up to this frame, so a frame queued in the past still arrives.
    while (next_ < events_.size() && events_[next_].frame <= frame) out.push_back(events_[next_++].event);
    // Handed-out events are dropped now and then, so a long run's script does not grow.
    if (next_ >= 4096 && next_ * 2 >= events_.size()) {
        events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(next_));
        next_ = 0;
    }
}

}  // namespace Engine
