#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <utility>
#include <vector>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/services/AnalyticsService.h"

namespace Engine {

// The offline analytics back end: every sent event becomes one JSON object on its own
// line of a file, {"event": NAME, "params": {...}, "time": "2026-12-22T19:18:50Z"}. A line
// is written and flushed to the disk before Send returns. The file is only ever appended
// to: a last line torn by a crash is kept, reported once, and new events start on a fresh
// line after it.
class LocalAnalytics final : public AnalyticsService {
public:
    explicit LocalAnalytics(std::filesystem::path file);
    ~LocalAnalytics() override;

    void ReportEvent(std::string_view name, const AnalyticsParameters& parameters) override;
    void Send() override;

    // Holds sent lines back until the save they follow has landed: each line is stamped
    // with mark() when sent and written once landed() has reached that stamp, so the file
    // never tells of a win that the save store does not hold. Pump writes what may be
    // written; the game calls it every frame.
    struct Gate {
        std::function<std::uint64_t()> mark;
        std::function<std::uint64_t()> landed;
    };
    void HoldBehind(Gate gate) { gate_ = std::move(gate); }
    void Pump();

    const std::filesystem::path& File() const { return file_; }

private:
    bool Open();

    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::filesystem::path file_;
    std::unique_ptr<std::FILE, Closer> out_;
    std::vector<std::string> pending_;                       // reported, not yet sent
    std::deque<std::pair<std::uint64_t, std::string>> held_;  // sent, waiting for their save
    Gate gate_;
    bool openFailed_ = false;
};

}  // namespace Engine
