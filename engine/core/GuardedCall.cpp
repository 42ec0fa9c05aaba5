/*
 * Builds the one-line message for a call that failed, choosing its wording from the three states
 * of the owner, and writes it to the log at error level.
 */
#include "engine/core/GuardedCall.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace Engine {

void ReportFailedCall(std::string_view type, std::string_view hook, std::optional<const Object*> owner,
                      const std::exception* error) {
    std::string line(type);
    line += '.';
    line += hook;
    if (!owner)
        line += " failed: ";
    else if (*owner)
        line += " on '" + (*owner)->Name() + "' failed: ";
    else
        line += " on an object it destroyed failed: ";
    line += error ? error->what() : "unknown exception";
    Log::Error(line);
}

}  // namespace Engine
