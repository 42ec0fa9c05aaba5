#include "app/Recorder.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>
#include <sstream>

#include "app/Fnv.h"
#include "engine/core/Error.h"
#include "engine/core/RegularFile.h"
#include "engine/storage/Stores.h"

namespace PaperRoute {
namespace {

constexpr std::string_view kMagic = "# paperroute recording";

std::string ShortFloat(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string_view TrimStart(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    return text;
}

}  // namespace

const std::vector<RecordingHeader::TrackedKey>& RecordingHeader::TrackedKeys() {
    constexpr int kMax = std::numeric_limits<int>::max();
    static const std::vector<TrackedKey> keys = {
        {false, "ReloadsCount", 0, kMax},    {false, "CompletedLevelsPerSession", 0, kMax},
        {false, "PassedLevels", 0, kMax},    {false, "LastSceneNumber", 1, kMax},
        {false, "CompletedLevelsCount", 0, kMax}, {true, "Money", 0, kMax},
    };
    return keys;
}

void RecordingHeader::CaptureStart(Engine::Stores& stores) {
    start.clear();
    for (const auto& [preference, key, low, high] : TrackedKeys()) {
        Engine::KeyValueStore& store = preference ? stores.Preferences() : stores.Save();
        if (store.HasKey(key)) start.push_back({preference, key, store.LoadInt(key, 0)});
    }
}

void RecordingHeader::RestoreStart(Engine::Stores& stores) const {
    for (const auto& [preference, key, low, high] : TrackedKeys()) {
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
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line != kMagic) return header;
    header.recording = true;
    bool inHeader = true;
    long lineNumber = 1;
    auto fail = [&](const std::string& expected) {
        if (header.error.empty()) header.error = file.string() + ":" + std::to_string(lineNumber) + ": expected " + expected;
    };
    while (std::getline(in, line)) {
        ++lineNumber;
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
            const bool preference = word == "preference";
            std::string key, number, extra;
            words >> key >> number;
            const auto tracked = std::find_if(TrackedKeys().begin(), TrackedKeys().end(), [&](const TrackedKey& k) {
                return k.preference == preference && k.key == key;
            });
            if (tracked == TrackedKeys().end()) {
                std::string known;
                for (const TrackedKey& k : TrackedKeys())
                    if (k.preference == preference) known += (known.empty() ? "" : ", ") + k.key;
                fail("a " + word + " key the game keeps (" + known + "), not '" + key + "'");
                continue;
            }
            long long value = 0;
            const auto parsed = std::from_chars(number.data(), number.data() + number.size(), value);
            if (parsed.ec != std::errc() || parsed.ptr != number.data() + number.size() || (words >> extra) ||
                value < tracked->low || value > tracked->high) {
                fail("a whole number from " + std::to_string(tracked->low) + " to " + std::to_string(tracked->high) +
                     " for " + key + ", not '" + number + "'");
                continue;
            }
            header.start.push_back({preference, key, static_cast<int>(value)});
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
    std::sort(files.begin(), files.end());
    std::uint64_t hash = kFnvStart;
    for (const std::filesystem::path& file : files) {
        hash = FnvBytes(hash, std::filesystem::relative(file, contentDir, error).generic_string());
        hash = FnvBytes(hash, std::string_view("\0", 1));
        // What the game would refuse to load (too large, a pipe) still counts by its name.
        std::string problem;
        if (const auto bytes = Engine::ReadRegularFile(file, Engine::kMaxContentFileBytes, problem)) hash = FnvBytes(hash, *bytes);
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
    if (action.empty() || (key && event.key == Engine::Key::Unknown)) return {};
    std::ostringstream line;
    line << frame << ' ' << action;
    if (key) {
        line << ' ' << Engine::KeyName(event.key);
        return line.str();
    }
    if (finger) line << ' ' << event.fingerId;
    line << ' ' << ShortFloat(event.position.x) << ' ' << ShortFloat(event.position.y);
    return line.str();
}

RecordingInput::RecordingInput(std::unique_ptr<Engine::InputBackend> inner, const std::filesystem::path& file,
                               const RecordingHeader& header)
    : inner_(std::move(inner)), out_(file, std::ios::binary | std::ios::trunc), file_(file) {
    if (!out_) throw Engine::Error("Cannot write the recording '" + file.string() + "'.");
    out_ << header.Format() << std::flush;
    Check();
}

void RecordingInput::Check() {
    if (out_ || !writeError_.empty()) return;
    writeError_ = "Cannot write the recording '" + file_.string() + "': " + std::strerror(errno);
}

void RecordingInput::NoteFrameTime(long frame, float seconds) { out_ << "# dt " << frame << ' ' << ShortFloat(seconds) << '\n'; }

RecordingInput::~RecordingInput() {
    if (writeError_.empty()) out_ << "# end " << lastFrame_ << '\n';
}

void RecordingInput::Poll(long frame, std::vector<Engine::InputEvent>& out) {
    lastFrame_ = frame;
    const std::size_t first = out.size();
    if (inner_) inner_->Poll(frame, out);
    if (out.size() == first) return;
    for (std::size_t i = first; i < out.size(); ++i)
        if (const std::string line = FormatInputEvent(frame, out[i]); !line.empty()) out_ << line << '\n';
    out_.flush();
    Check();
}

}  // namespace PaperRoute
