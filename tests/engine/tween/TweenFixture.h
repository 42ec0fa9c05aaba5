#pragma once

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"

// A runtime with the tween service and an empty scene; frames are stepped, never slept.
class TweenTest : public ::testing::Test {
protected:
    TweenTest() : tweens(runtime.AddService<Engine::TweenService>()), scene(runtime.Scenes().ReplaceWithEmpty("Test")) {}

    // Steps chosen as powers of two keep the expected values exact.
    void Frames(int count, float delta = 0.125f) {
        for (int i = 0; i < count; ++i) runtime.Step(delta);
    }

    // A float tween of `value` from its current content to `end`, eased linearly.
    Engine::Tween Linear(float& value, float end, float duration) {
        return Engine::Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
            .SetEase(Engine::Ease::Linear);
    }

    Engine::Runtime runtime{Engine::RuntimeSettings{.seed = 1234}};
    Engine::TweenService& tweens;
    Engine::Scene& scene;
};
