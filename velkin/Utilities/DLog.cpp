/*
 * Wraps a message in a colour tag and writes it to the information log.
 */
#include "velkin/Utilities/DLog.h"

#include "engine/core/Log.h"

namespace Velkin::Utilities {

void DLog::PrintColored(std::string_view message, std::string_view color) {
    std::string line = "<color=";
    // "E22121" and "#E22121" give the same tag.
    if (color.find('#') == std::string_view::npos) line += '#';
    line += color;
    line += '>';
    line += message;
    line += "</color>";
    Engine::Log::Info(line);
}

}  // namespace Velkin::Utilities
