#include "engine/services/LocalAnalytics.h"

#include <unistd.h>

#include <chrono>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/Serialization.h"

namespace Engine {
namespace {

std::string UtcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace

LocalAnalytics::LocalAnalytics(std::filesystem::path file) : file_(std::move(file)) {}

LocalAnalytics::~LocalAnalytics() {
    Send();
    Pump();
}

void LocalAnalytics::Pump() {
    if (held_.empty()) return;
    const std::uint64_t landed = gate_.landed ? gate_.landed() : 0;
    if (held_.front().first > landed || !Open()) return;
    while (!held_.empty() && held_.front().first <= landed) {
        std::fputs(held_.front().second.c_str(), out_.get());
        std::fputc('\n', out_.get());
        held_.pop_front();
    }
    if (std::fflush(out_.get()) != 0 || ::fsync(fileno(out_.get())) != 0)
        Log::Error("Analytics events could not be flushed to " + file_.string() + ".");
}

bool LocalAnalytics::Open() {
    if (out_) return true;
    if (openFailed_) return false;
    std::error_code error;
    std::filesystem::create_directories(file_.parent_path(), error);
    // A torn last line (the game died mid-write) is left as it is; the next event starts
    // on a line of its own so no event is glued to it.
    bool torn = false;
    if (std::unique_ptr<std::FILE, Closer> in{std::fopen(file_.c_str(), "rb")}) {
        if (std::fseek(in.get(), -1, SEEK_END) == 0) torn = std::fgetc(in.get()) != '\n';
    }
    out_.reset(std::fopen(file_.c_str(), "ab"));
    if (!out_) {
        openFailed_ = true;
        Log::Error("Analytics events can't be written to " + file_.string() + "; they are dropped.");
        return false;
    }
    if (torn) {
        Log::Error("The last line of " + file_.string() + " was cut short by an earlier crash; it is kept and new events follow it on a new line.");
        std::fputc('\n', out_.get());
    }
    return true;
}

void LocalAnalytics::ReportEvent(std::string_view name, const AnalyticsParameters& parameters) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters) params[key] = value;
    nlohmann::ordered_json event;
    event["event"] = std::string(name);
    event["params"] = std::move(params);
    event["time"] = UtcNow();
    pending_.push_back(event.dump());
}

void LocalAnalytics::Send() {
    if (pending_.empty()) return;
    const std::uint64_t mark = gate_.mark ? gate_.mark() : 0;
    for (std::string& line : pending_) held_.emplace_back(mark, std::move(line));
    pending_.clear();
    Pump();
}

}  // namespace Engine
