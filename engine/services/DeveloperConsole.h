#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Service.h"

namespace Engine {

// Named diagnostic values for developers ("Pool objects affected" = "7 / 10"), in the
// order they were first set. F1 shows or hides the overlay that lists them; tests read
// them directly.
class DeveloperConsole final : public Service {
public:
    void Watch(std::string_view name, std::string value);
    const std::string* Find(std::string_view name) const;
    const std::vector<std::pair<std::string, std::string>>& Watches() const { return watches_; }

    bool OverlayVisible() const { return overlayVisible_; }
    void OnUpdate() override;

private:
    std::vector<std::pair<std::string, std::string>> watches_;
    bool overlayVisible_ = false;
};

}  // namespace Engine
