#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Input.h"
#include "engine/services/AnalyticsService.h"

namespace Engine {
class Stores;
}

namespace PaperRoute {

// What a replay needs besides the events: the seed, the content it was played on and the
// save it started from (a run from level 3 with 200 money plays differently from a fresh
// one). Written as comments at the top of a recording, so the file stays a plain input
// script that `--input` reads like any other.
struct RecordingHeader {
    std::optional<std::uint32_t> seed;
    std::string content;  // ContentVersion of the folder it was recorded on
    struct StoredValue {
        bool preference = false;  // else the save store
        std::string key;
        int value = 0;
    };
    std::vector<StoredValue> start;  // only the keys that were set
    bool recording = false;          // the file was written by --record
    // The last frame the recorded run played ("# end N", written as it stopped): a replay
    // given no --frames or --levels stops there too. Missing when the run was killed.
    std::optional<long> endFrame;
    // The real length of each frame of a run played in a window ("# dt FRAME SECONDS"), so
    // its replay steps time as it went; a headless run steps a fixed 1/60 s and has none.
    std::map<long, float> frameTimes;

    // The first line of the header the game cannot take, as "FILE:LINE: expected ...":
    // a key the game does not track, a value its own writers never store, a malformed
    // entry. Empty when the header is sound.
    std::string error;

    // The stored keys the game plays from: the progression record and the money, each
    // with the range the game's writers keep it in (counters never below 0, saturating
    // at the largest int; the last scene from 1).
    struct TrackedKey {
        bool preference;
        std::string key;
        int low;
        int high;
    };
    static const std::vector<TrackedKey>& TrackedKeys();
    void CaptureStart(Engine::Stores& stores);
    void RestoreStart(Engine::Stores& stores) const;

    std::string Format() const;
    // Reads the leading comment lines of an input file; a file not written by --record
    // gives an empty header (recording false). What it cannot take is in `error`.
    static RecordingHeader Read(const std::filesystem::path& file);
};

// A short fingerprint of every file in a content folder (paths and bytes), so a replay on
// edited content can say why it may differ.
std::string ContentVersion(const std::filesystem::path& contentDir);

// One input event as a line of the input script format ("12 pointer-down 270 480"); empty
// for what the format cannot hold. Coordinates are written in the shortest form that reads
// back to the same float, so a replay taps exactly where the run did.
std::string FormatInputEvent(long frame, const Engine::InputEvent& event);

// Passes another backend's events through and writes each to a file as it is heard, so a
// recording survives a crash or kill up to the last frame played.
class RecordingInput final : public Engine::InputBackend {
public:
    // Throws Engine::Error when the file cannot be written.
    RecordingInput(std::unique_ptr<Engine::InputBackend> inner, const std::filesystem::path& file,
                   const RecordingHeader& header);

    ~RecordingInput() override;
    RecordingInput(const RecordingInput&) = delete;
    RecordingInput& operator=(const RecordingInput&) = delete;

    void Poll(long frame, std::vector<Engine::InputEvent>& out) override;
    // Notes the real length of frame `frame`, before it is played.
    void NoteFrameTime(long frame, float seconds);
    bool QuitRequested() const override { return inner_ && inner_->QuitRequested(); }
    Engine::InputBackend* Inner() { return inner_.get(); }
    // Set once a write to the file failed (a full disk, /dev/full): the line to report. The
    // run ends then, as a recording that silently stops would replay a different game.
    const std::string& WriteError() const { return writeError_; }

private:
    void Check();

    std::unique_ptr<Engine::InputBackend> inner_;
    std::ofstream out_;
    std::filesystem::path file_;
    std::string writeError_;
    long lastFrame_ = 0;
};

// Where a replay's analytics events go: nowhere. The levels of a replay were played once
// already, by the run that was recorded.
class ReplayAnalytics final : public Engine::AnalyticsService {
public:
    void ReportEvent(std::string_view, const Engine::AnalyticsParameters&) override {}
    void Send() override {}
};

}  // namespace PaperRoute
