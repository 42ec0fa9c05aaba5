#pragma once

// A scene rig drawn through the RenderService into an offscreen frame; tests skip with the
// reason when the machine has no OpenGL context to offer.
#include <gtest/gtest.h>

#include <string>

#include "SceneTestSupport.h"
#include "engine/render/Image.h"
#include "engine/render/RenderService.h"

namespace Engine::Testing {

class OffscreenSceneTest : public ::testing::Test {
protected:
    static constexpr glm::ivec2 kSize{90, 160};

    OffscreenSceneTest() {
        try {
            render = &rig.runtime.AddService<RenderService>(rig.runtime,
                                                            RenderServiceOptions{.offscreen = true, .size = kSize});
        } catch (const std::exception& error) {
            setupError = error.what();
        }
    }
    void SetUp() override { ASSERT_TRUE(render) << "No offscreen OpenGL context: " << setupError; }

    glm::u8vec4 PixelAt(const Image& image, glm::vec3 screen) {
        return image.At(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    SceneRig rig{glm::vec2(kSize)};
    RenderService* render = nullptr;
    std::string setupError;
};

}  // namespace Engine::Testing
