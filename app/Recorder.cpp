#include "app/Recorder.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "app/Fnv.h"
#include "engine/core/Error.h"
#include "engine/storage/Stores.h"

namespace PaperRoute {
namespace {

constexpr std::string_view kMagic = "# paperroute recording";

std::string ShortFloat(float value) {
    char buffer[32];
    // Without a precision, to_chars gives the shortest text that reads back as the same float,
    // whatever the locale: 0.1f becomes "0.1".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string_view TrimStart(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    return text;
}

}  // namespace

const std::vector<std::pair<bool, std::string>>& RecordingHeader::TrackedKeys() {
    // The flag picks the store: true for preferences, false for the save.
    static const std::vector<std::pair<bool, std::string>> keys = {
        {false, "ReloadsCount"},   {false, "CompletedLevelsPerSession"}, {false, "PassedLevels"},
        {false, "LastSceneNumber"}, {false, "CompletedLevelsCount"},     {true, "Money"},
    };
    return keys;
}

void RecordingHeader::CaptureStart(Engine::Stores& stores) {
    start.clear();
    for (const auto& [preference, key] : TrackedKeys()) {
        Engine::KeyValueStore& store = preference ? stores.Preferences() : stores.Save();
        // A missing key is left out rather than recorded as 0, so that restoring leaves it missing
        // too.
        if (store.HasKey(key)) start.push_back({preference, key, store.LoadInt(key, 0)});
    }
}

void RecordingHeader::RestoreStart(Engine::Stores& stores) const {
    // All tracked keys go first, otherwise one that was absent at capture would keep its present
    // value.
    for (const auto& [preference, key] : TrackedKeys()) {
        Engine::KeyValueStore& store = preference ? stores.Preferences() : stores.Save();
        store.DeleteKey(key);
    }
    for (const StoredValue& value : start)
        (value.preference ? stores.Preferences() : stores.Save()).SaveInt(value.key, value.value);
}

std::string RecordingHeader::Format() const {
    std::string text(kMagic);  // appended, not `+`: GCC 12 warns falsely of array bounds
    text += '\n';
    if (seed) text += "# seed " + std::to_string(*seed) + "\n";
    if (!content.empty()) text += "# content " + content + "\n";
    for (const StoredValue& value : start)
        text += std::string("# ") + (value.preference ? "preference " : "save ") + value.key + " " +
                std::to_string(value.value) + "\n";
    return text;
}

RecordingHeader RecordingHeader::Read(const std::filesystem::path& file) {
    RecordingHeader header;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line)) return header;
    // The file is opened in binary, so a carriage return from CRLF line ends has to be dropped by
    // hand.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line != kMagic) return header;
    header.recording = true;
    bool inHeader = true;
    // Reading runs to the end of the file, because frame times and the end mark stand among or
    // after the events.
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string_view rest(line);
        if (!rest.starts_with('#')) {
            inHeader = false;  // the header ends at the first event; only the end mark follows
            continue;
        }
        rest = TrimStart(rest.substr(1));
        if (rest.starts_with("dt ")) {
            std::istringstream words{std::string(rest.substr(3))};
            long frame = 0;
            std::string seconds;
            float value = 0;
            if (words >> frame >> seconds) {
                const auto result = std::from_chars(seconds.data(), seconds.data() + seconds.size(), value);
                // "dt 12 0.016" stores 0.016 for frame 12. Frames below 1, negative times and NaN
                // are dropped, and a repeated frame keeps its last value.
                if (result.ec == std::errc() && frame > 0 && value >= 0) header.frameTimes[frame] = value;
            }
            continue;
        }
        if (rest.starts_with("end ")) {
            long frame = 0;
            const std::string_view number = rest.substr(4);
            const auto result = std::from_chars(number.data(), number.data() + number.size(), frame);
            if (result.ec == std::errc() && frame > 0) header.endFrame = frame;
            continue;
        }
        // Seed, content and starting values count only before the first event; the two kinds of
        // line handled above are accepted anywhere.
        if (!inHeader) continue;
        std::istringstream words{std::string(rest)};
        std::string word;
        words >> word;
        if (word == "seed") {
            std::uint32_t seed = 0;
            if (words >> seed) header.seed = seed;
        } else if (word == "content") {
            words >> header.content;
        } else if (word == "save" || word == "preference") {
            StoredValue value{word == "preference", {}, 0};
            if (words >> value.key >> value.value) header.start.push_back(value);
        }
    }
    return header;
}

std::string ContentVersion(const std::filesystem::path& contentDir) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(contentDir, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file(error)) files.push_back(it->path());
    // Directory iteration has no fixed order, so without sorting the same content could hash
    // differently.
    std::sort(files.begin(), files.end());
    std::uint64_t hash = kFnvStart;
    for (const std::filesystem::path& file : files) {
        // The path relative to the folder goes into the hash, so a copy elsewhere gets the same
        // version while a renamed file changes it.
        hash = FnvBytes(hash, std::filesystem::relative(file, contentDir, error).generic_string());
        // The zero byte parts name from contents: "ab" holding "c" must not hash like "a" holding
        // "bc".
        hash = FnvBytes(hash, std::string_view("\0", 1));
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        hash = FnvBytes(hash, bytes.str());
    }
    return HashText(hash);
}

std::string FormatInputEvent(long frame, const Engine::InputEvent& event) {
    using Type = Engine::InputEvent::Type;
    std::string_view action;
    bool key = false, finger = false;
    switch (event.type) {
        case Type::KeyDown: action = "key-down", key = true; break;
        case Type::KeyUp: action = "key-up", key = true; break;
        case Type::PointerDown: action = "pointer-down"; break;
        case Type::PointerMove: action = "pointer-move"; break;
        case Type::PointerUp: action = "pointer-up"; break;
        case Type::TouchDown: action = "touch-down", finger = true; break;
        case Type::TouchMove: action = "touch-move", finger = true; break;
        case Type::TouchUp: action = "touch-up", finger = true; break;
    }
    // An empty result means the event has no written form, and Poll skips it.
    if (action.empty() || (key && event.key == Engine::Key::Unknown)) return {};
    std::ostringstream line;
    line << frame << ' ' << action;
    if (key) {
        line << ' ' << Engine::KeyName(event.key);
        return line.str();
    }
    // Only touches carry a finger id: "12 touch-down 0 100 200.5" against "12 pointer-down 100
    // 200.5".
    if (finger) line << ' ' << event.fingerId;
    line << ' ' << ShortFloat(event.position.x) << ' ' << ShortFloat(event.position.y);
    return line.str();
}

RecordingInput::RecordingInput(std::unique_ptr<Engine::InputBackend> inner, const std::filesystem::path& file,
                               const RecordingHeader& header)
    : inner_(std::move(inner)), out_(file, std::ios::binary | std::ios::trunc) {
    if (!out_) throw Engine::Error("Cannot write the recording '" + file.string() + "'.");
    // Flushed at once, so the header does not wait in the buffer for the first event.
    out_ << header.Format() << std::flush;
}

// Not flushed here; the line goes out with the next frame that has events, or when the stream
// closes.
void RecordingInput::NoteFrameTime(long frame, float seconds) { out_ << "# dt " << frame << ' ' << ShortFloat(seconds) << '\n'; }

// The last polled frame is written even if it had no events, so quiet frames at the end still
// count towards the length.
RecordingInput::~RecordingInput() { out_ << "# end " << lastFrame_ << '\n'; }

void RecordingInput::Poll(long frame, std::vector<Engine::InputEvent>& out) {
    lastFrame_ = frame;
    // Events already in `out` came from elsewhere and are not logged: with 2 present and 5 after
    // polling, indices 2 to 4 are written.
    const std::size_t first = out.size();
    if (inner_) inner_->Poll(frame, out);
    if (out.size() == first) return;
    for (std::size_t i = first; i < out.size(); ++i)
        if (const std::string line = FormatInputEvent(frame, out[i]); !line.empty()) out_ << line << '\n';
    // Flushing after each frame with events keeps the input up to that point if the process dies;
    // quiet frames returned earlier and cost no write.
    out_.flush();
}

}  // namespace PaperRoute
