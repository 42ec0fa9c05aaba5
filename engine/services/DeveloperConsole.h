#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Service.h"
#include "engine/services/DeveloperOverlay.h"

namespace Engine {

// Named diagnostic values for developers ("Pool objects affected" = "7 / 10"), in the
// order they were first set. F1 shows or hides the overlay that lists them in the
// top-left corner of the screen, above the game; tests read them directly. The overlay
// is refreshed in the console's update and late-update hooks, so values set by
// components in either of theirs show in the same frame.
class DeveloperConsole final : public Service {
public:
    void Watch(std::string_view name, std::string value);
    const std::string* Find(std::string_view name) const;
    const std::vector<std::pair<std::string, std::string>>& Watches() const { return watches_; }

    bool OverlayVisible() const { return overlayVisible_; }
    void SetOverlayVisible(bool visible);
    const DeveloperOverlay& Overlay() const { return overlay_; }

    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    void RefreshOverlay();

    std::vector<std::pair<std::string, std::string>> watches_;
    DeveloperOverlay overlay_;
    bool overlayVisible_ = false;
};

}  // namespace Engine
