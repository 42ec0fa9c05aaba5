#include "engine/render/GraphicsContext.h"

#include "engine/core/Error.h"

#include <gmock/gmock.h>

#include <cstdlib>

namespace Engine {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// With no display to talk to, SDL quietly falls back to a windowless driver; a window must
// then fail with a hint rather than "succeed" invisibly.
TEST(WindowTest, NoDisplayFailsWithOneLine) {
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    try {
        GraphicsContext window(WindowOptions{});
        FAIL() << "a window opened without a display";
    } catch (const Error& error) {
        EXPECT_THAT(error.what(), StartsWith("Cannot open a window (no display?): "));
        EXPECT_THAT(error.what(), Not(HasSubstr("--headless"))) << "the engine does not know the game's options";
        EXPECT_THAT(error.what(), Not(HasSubstr("\n")));
    }
    // Headless still works afterwards in the same process.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    GraphicsContext headless(WindowOptions{.headless = true, .width = 32, .height = 32});
    EXPECT_TRUE(headless.IsHeadless());
    EXPECT_EQ(headless.DrawableSize(), glm::ivec2(32, 32));
    EXPECT_THAT(headless.RendererName(), Not(testing::IsEmpty()));
}

}  // namespace
}  // namespace Engine
