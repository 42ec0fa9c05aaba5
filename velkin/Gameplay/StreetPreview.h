#pragma once

#include <string>
#include <utility>

#include "engine/core/Service.h"

namespace Velkin::Gameplay {

// While installed, every level's street is this one part followed by the finish, whatever
// the presets and the levels passed say: a designer looks at a part alone without editing
// a level preset (`paperroute --scene-part NAME`).
class StreetPreview final : public Engine::Service {
public:
    explicit StreetPreview(std::string part) : part_(std::move(part)) {}
    const std::string& Part() const { return part_; }

private:
    std::string part_;
};

}  // namespace Velkin::Gameplay
