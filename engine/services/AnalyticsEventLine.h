#pragma once

#include <string>
#include <string_view>

#include "engine/services/AnalyticsService.h"

namespace Engine {

// One event as the single JSON line every analytics sink writes: its name, its parameters in
// order, and the UTC time it was reported.
std::string AnalyticsEventLine(std::string_view name, const AnalyticsParameters& parameters);

}  // namespace Engine
