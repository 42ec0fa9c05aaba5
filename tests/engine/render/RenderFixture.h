#pragma once

#include "engine/render/GraphicsContext.h"
#include "engine/render/Renderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <cstdlib>
#include <memory>
#include <string>

namespace Engine::Testing {

// Starts SDL's offscreen driver for tests: the process environment picks the driver.
inline std::unique_ptr<GraphicsContext> MakeHeadlessContext(int width, int height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return std::make_unique<GraphicsContext>(WindowOptions{.headless = true, .width = width, .height = height});
}

// One headless context and renderer for a whole suite; creating a GL context per test would
// dominate the run time on the software renderer. A machine that cannot create the context
// fails every test with the reason: these must not pass by skipping.
class RenderFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        try {
            context_ = MakeHeadlessContext(64, 64);
            renderer_ = std::make_unique<Renderer>();
        } catch (const std::exception& error) {
            setupError_ = error.what();
        }
    }
    static void TearDownTestSuite() {
        renderer_.reset();
        context_.reset();
    }
    void SetUp() override { ASSERT_TRUE(renderer_) << "No offscreen OpenGL context: " << setupError_; }

    static Renderer& GetRenderer() { return *renderer_; }

    static inline std::unique_ptr<GraphicsContext> context_;
    static inline std::unique_ptr<Renderer> renderer_;
    static inline std::string setupError_;
};

inline glm::ivec4 Px(glm::u8vec4 c) { return glm::ivec4(c); }

// Near enough, per channel, for colours that went through 8-bit targets and filtering.
MATCHER_P2(ColorNear, expected, tolerance, "") {
    const glm::ivec4 got(arg);
    const glm::ivec4 want(expected);
    *result_listener << "got (" << got.r << ", " << got.g << ", " << got.b << ", " << got.a << ")";
    for (int i = 0; i < 4; ++i)
        if (std::abs(got[i] - want[i]) > tolerance) return false;
    return true;
}

}  // namespace Engine::Testing
