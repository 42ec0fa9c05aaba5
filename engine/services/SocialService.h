#pragma once

#include <functional>

#include "engine/core/Service.h"

namespace Engine {

// A social-network service: initialised once with two callbacks (initialisation finished;
// the game is being hidden or shown, true when shown), then told of app activations.
class SocialService : public Service {
public:
    virtual bool IsInitialized() const = 0;
    virtual void Initialize(std::function<void()> onInitialized, std::function<void(bool)> onVisibilityChanged) = 0;
    virtual void ActivateApp() = 0;
};

// The offline default: initialises at once and counts activations. For tests it can be
// told to fail its initialisation and to report the game hidden or shown.
class LocalSocial final : public SocialService {
public:
    explicit LocalSocial(bool failInitialization = false) : fail_(failInitialization) {}

    bool IsInitialized() const override { return initialized_; }
    void Initialize(std::function<void()> onInitialized, std::function<void(bool)> onVisibilityChanged) override {
        initialized_ = !fail_;
        onVisibility_ = std::move(onVisibilityChanged);
        if (onInitialized) onInitialized();
    }
    void ActivateApp() override { ++activations_; }

    int Activations() const { return activations_; }
    void ReportVisibility(bool shown) {
        if (onVisibility_) onVisibility_(shown);
    }

private:
    bool fail_;
    bool initialized_ = false;
    int activations_ = 0;
    std::function<void(bool)> onVisibility_;
};

}  // namespace Engine
