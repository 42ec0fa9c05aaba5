#include "engine/services/AnalyticsEventLine.h"

#include <chrono>
#include <ctime>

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

std::string AnalyticsEventLine(std::string_view name, const AnalyticsParameters& parameters) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters) params[key] = value;
    nlohmann::ordered_json event;
    event["event"] = std::string(name);
    event["params"] = std::move(params);
    event["time"] = UtcNow();
    return event.dump();
}

}  // namespace Engine
