#pragma once

#include <memory>
#include <vector>

#include "engine/core/Input.h"

namespace PaperRoute {

// Several input backends heard as one: a window's events (and its close button) together
// with a script the built-in player writes to, so an autoplayed window can still be closed.
class MergedInput final : public Engine::InputBackend {
public:
    void Add(std::unique_ptr<Engine::InputBackend> backend) { backends_.push_back(std::move(backend)); }

    void Poll(long frame, std::vector<Engine::InputEvent>& out) override {
        for (const auto& backend : backends_) backend->Poll(frame, out);
    }
    bool QuitRequested() const override {
        for (const auto& backend : backends_)
            if (backend->QuitRequested()) return true;
        return false;
    }

private:
    std::vector<std::unique_ptr<Engine::InputBackend>> backends_;
};

}  // namespace PaperRoute
