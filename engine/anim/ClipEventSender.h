#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"

namespace Engine {

class Component;
class SceneObject;

// Delivers clip events: each one calls the member registered under its method name
// (TypeBuilder::Method) on every component of the animated object that has one, through
// the hook guard, so a throwing receiver is logged and the others still run. An event
// nobody receives writes one error line per method name, not one per pass.
class ClipEventSender {
public:
    // `owner` is the animating component; sending stops if a receiver destroys it.
    void Send(Component& owner, const std::vector<FiredEvent>& events, std::string_view clipName);

private:
    std::set<std::string, std::less<>> reportedMissing_;
};

}  // namespace Engine
