#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "engine/tween/TweenService.h"
#include "engine/tween/Tweens.h"
#include "tests/velkin/Fixture.h"
#include "velkin/Animations/ScaleAnimation.h"

namespace VelkinTest {

// Frames of 1/16 s: a power of two, so game time and tween positions stay exact and a
// half-second tween takes exactly eight frames.
constexpr float kStep = 1.0f / 16;

// Positions and scales reached by tweens, which may be off by rounding.
MATCHER_P(Near, expected, "") {
    return glm::length(arg - expected) < 1e-4f;
}

// The framework fixture plus the tween service, with helpers to add a component whose
// fields are set before its creation hook runs (as loading a scene would).
class AnimationFixture : public Fixture {
protected:
    Engine::TweenService& tweens = runtime.AddService<Engine::TweenService>();

    template <class T, class... Args>
    T& Add(Engine::SceneObject& object, const std::function<void(T&)>& configure, Args&&... args) {
        const bool active = object.ActiveSelf();
        object.SetActive(false);
        T& component = object.AddComponent<T>(std::forward<Args>(args)...);
        configure(component);
        object.SetActive(active);
        return component;
    }

    void Seconds(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5f); i < n; ++i) runtime.Step(kStep);
    }
    void Step() { runtime.Step(kStep); }
};

// A scale animation that writes what it goes through into a journal, tagged.
class JournalAnimation : public Velkin::Animations::ScaleAnimation {
public:
    JournalAnimation(std::vector<std::string>& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

    int builds = 0;
    using DAnimation::CalculatedTo;
    using DAnimation::Target;
    void BecomeVisible() { OnBecameVisible(); }

protected:
    Engine::Tween CreateTween() override {
        ++builds;
        Note("build");
        return ScaleAnimation::CreateTween();
    }
    void OnReset() override { Note("reset"); }
    void OnBeforePlayAndInit() override { Note("play"); }
    void OnBeforeFirstPlayAndInit() override { Note("first"); }

private:
    void Note(const char* what) { journal_.push_back(tag_ + "." + what); }
    std::vector<std::string>& journal_;
    std::string tag_;
};

}  // namespace VelkinTest
