#pragma once

#include <exception>
#include <optional>
#include <string_view>
#include <utility>

namespace Engine {

class Object;

// The one error-log line for user code that failed inside an engine call (component
// hooks, scheduled calls, routines, tween setters and callbacks):
//   "Type.hook on 'Name' failed: what"
//   "Type.hook on an object it destroyed failed: what"  (the owner is gone by now)
//   "Type.hook failed: what"                            (the call belongs to no object)
// `owner`: no value when there is no object to name; a null pointer when there was one
// and it died, usually by the failing call itself. Look the owner up after the failure,
// from an id taken before the call: the call may have destroyed it.
void ReportFailedCall(std::string_view type, std::string_view hook, std::optional<const Object*> owner,
                      const std::exception* error);

// Runs `call`; an exception escaping it goes to `report` (with null when it is no
// std::exception) and the caller goes on, so one bad callback does not stop a frame.
// Always inlined: loops that call a setter per tween must not pay a call for the guard
// (the handlers stay out of line, so the guarded path costs nothing until a throw).
template <class F, class R>
[[gnu::always_inline]] inline void GuardCall(F&& call, R&& report) {
    try {
        std::forward<F>(call)();
    } catch (const std::exception& error) {
        report(&error);
    } catch (...) {
        report(nullptr);
    }
}

}  // namespace Engine
