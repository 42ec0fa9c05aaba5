#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Service.h"

namespace Engine {

// An ordered map of event parameters: keys in the order the game added them.
using AnalyticsParameters = std::vector<std::pair<std::string, std::string>>;

// Reports named events with their parameters. Events are buffered by ReportEvent and
// delivered by Send.
class AnalyticsService : public Service {
public:
    virtual void ReportEvent(std::string_view name, const AnalyticsParameters& parameters) = 0;
    virtual void Send() = 0;
};

}  // namespace Engine
