/*
 * Keeps named values in a flat list, searched by name, and hands the whole list to the overlay on
 * every refresh while it is visible.
 */
#include "engine/services/DeveloperConsole.h"

#include "engine/core/Runtime.h"

namespace Engine {

void DeveloperConsole::Watch(std::string_view name, std::string value) {
    for (auto& [key, current] : watches_)
        if (key == name) {
            // Overwriting in place keeps the entry's position, so a value that changes every frame
            // does not move in the list.
            current = std::move(value);
            return;
        }
    watches_.emplace_back(std::string(name), std::move(value));
}

// The pointer leads into watches_, so a later Watch that adds a name can invalidate it.
const std::string* DeveloperConsole::Find(std::string_view name) const {
    for (const auto& [key, value] : watches_)
        if (key == name) return &value;
    return nullptr;
}

void DeveloperConsole::SetOverlayVisible(bool visible) {
    overlayVisible_ = visible;
    RefreshOverlay();
}

void DeveloperConsole::OnUpdate() {
    if (Runtime* runtime = Runtime::TryCurrent(); runtime && runtime->GetInput().GetKeyDown(Key::F1))
        overlayVisible_ = !overlayVisible_;
    RefreshOverlay();
}

void DeveloperConsole::OnLateUpdate() { RefreshOverlay(); }

void DeveloperConsole::RefreshOverlay() {
    if (!overlayVisible_) {
        overlay_.Hide();
        return;
    }
    // Built on first use only: a game that never opens the console gets no objects.
    if (Runtime* runtime = Runtime::TryCurrent()) overlay_.Show(runtime->Scenes().Persistent(), watches_);
}

}  // namespace Engine
