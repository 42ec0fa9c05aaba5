// The executable's drawing paths: offscreen screenshots, the window, and no display.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "app/Game.h"
#include "app/PhysicsLinesToRender.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsService.h"
#include "engine/render/RenderService.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "tests/support/TempDir.h"

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

const std::filesystem::path kContent = PAPERROUTE_SOURCE_DIR "/content";

class Screenshot : public ::testing::Test {
protected:
    Screenshot() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
    PaperRoute::Options Run(long frames, bool headless = true) {
        PaperRoute::Options options;
        options.headless = headless;
        options.scene = "Level_1";
        options.frames = frames;
        options.dataDir = dir.Path() / "data";
        options.contentDir = kContent;
        options.screenshot = dir.Path() / "shot.png";
        return options;
    }
    TestSupport::TempDir dir;
};

// The boot scene lasts one frame before the level replaces it; that frame is the game's
// first picture and shows the sky's colour, not a black window. The level's own first
// frame is drawn in full.
TEST_F(Screenshot, TheFirstFramesAreDrawnNotBlack) {
    for (const bool fromBoot : {true, false}) {
        SCOPED_TRACE(fromBoot ? "boot" : "level");
        PaperRoute::Options options = Run(1);
        if (fromBoot) options.scene.clear();
        ASSERT_EQ(PaperRoute::RunGame(options), 0);
        const Engine::Image image = Engine::Image::Load((dir.Path() / "shot.png").string());
        const glm::u8vec4 sky = image.At(270, 940);
        EXPECT_GT(sky.b, 120);
        EXPECT_GT(sky.b, sky.r + 40);
    }
}

TEST_F(Screenshot, HeadlessLevelWritesALitPicture) {
    Engine::LogCapture log;
    ASSERT_EQ(PaperRoute::RunGame(Run(60)), 0);
    EXPECT_TRUE(log.Errors().empty());
    const Engine::Image image = Engine::Image::Load((dir.Path() / "shot.png").string());
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);
    std::set<std::uint32_t> colours;
    for (int y = 0; y < image.height; y += 8)
        for (int x = 0; x < image.width; x += 8) {
            const glm::u8vec4 c = image.At(x, y);
            colours.insert(std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b);
        }
    EXPECT_GT(colours.size(), 50u) << "one flat colour, or nearly";
    // Sky above, street below.
    const glm::u8vec4 sky = image.At(270, 940);
    EXPECT_GT(sky.b, sky.r + 40);
    const glm::u8vec4 road = image.At(200, 100);
    EXPECT_LT(std::abs(int(road.r) - int(road.b)), 20);
    // The HUD's dark level label over the sky at the top.
    int label = 0;
    for (int y = 840; y < 920; ++y)
        for (int x = 100; x < 440; ++x) label += image.At(x, y).r < 80;
    EXPECT_GT(label, 500);
}

// A headless run draws only the frame its screenshot keeps; the picture is the one a run
// that draws every frame ends on. The built-in player throws, so papers fly with trails,
// coins spin and targets wobble. Within a tolerance: a handful of pixels along an edge may
// differ by a little (seen: 2 of 518,400, by 16 of 255, after 900 frames).
TEST_F(Screenshot, AnUndrawnRunEndsOnThePictureOfADrawnOne) {
    constexpr long kFrames = 120;
    auto picture = [&](bool everyFrame) {
        PaperRoute::Options options = Run(kFrames);
        options.autoplay = PaperRoute::Options::Autoplay::Full;
        options.seed = 1;
        options.dataDir = dir.Path() / (everyFrame ? "drawn" : "undrawn");
        PaperRoute::GameSession session(options);
        EXPECT_TRUE(session.Start());
        auto* render = session.Runtime().FindService<Engine::RenderService>();
        EXPECT_TRUE(render && render->DrawingHeld());
        if (!render) return Engine::Image{};
        if (everyFrame) render->HoldDrawing(false);
        while (!session.Finished()) session.Step();
        EXPECT_EQ(render->FramesRendered(), everyFrame ? kFrames : 1);
        return render->ReadFrame();
    };
    const Engine::Image undrawn = picture(false);
    const Engine::Image drawn = picture(true);
    ASSERT_EQ(undrawn.width, drawn.width);
    ASSERT_EQ(undrawn.height, drawn.height);
    int differing = 0;
    int largest = 0;
    for (int y = 0; y < drawn.height; ++y)
        for (int x = 0; x < drawn.width; ++x) {
            const glm::ivec4 d = glm::abs(glm::ivec4(drawn.At(x, y)) - glm::ivec4(undrawn.At(x, y)));
            const int most = std::max({d.r, d.g, d.b});
            differing += most > 0;
            largest = std::max(largest, most);
        }
    EXPECT_LE(differing, drawn.width * drawn.height / 1000) << "more than 0.1 % of the pixels differ";
    EXPECT_LE(largest, 48);
}

// Told to stop at a frame it never reaches (the level limit ends it first), a headless run
// still writes the picture of where it stopped.
TEST_F(Screenshot, ARunThatEndsBeforeItsLastFrameStillWritesItsPicture) {
    PaperRoute::Options options = Run(100000);
    options.autoplay = PaperRoute::Options::Autoplay::Full;
    options.seed = 1;
    options.levels = 1;
    ASSERT_EQ(PaperRoute::RunGame(options), 0);
    const Engine::Image image = Engine::Image::Load((dir.Path() / "shot.png").string());
    std::set<std::uint32_t> colours;
    for (int y = 0; y < image.height; y += 8)
        for (int x = 0; x < image.width; x += 8) {
            const glm::u8vec4 c = image.At(x, y);
            colours.insert(std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b);
        }
    EXPECT_GT(colours.size(), 50u) << "a blank picture";
}

TEST_F(Screenshot, HeadlessWithoutScreenshotDrawsNothing) {
    auto options = Run(5);
    options.screenshot.clear();
    EXPECT_EQ(PaperRoute::RunGame(options), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "shot.png"));
}

// Checked before the run, so no frame is played for a picture that cannot be kept, in a
// window as without one.
TEST_F(Screenshot, UnwritableFileFailsBeforeTheRunWithTheReason) {
    std::filesystem::create_directories(dir.Path() / "folder.png");
    struct Case {
        std::filesystem::path file;
        std::string reason;
        bool headless;
    } const cases[] = {
        {dir.Path() / "no" / "such" / "dir" / "shot.png", "there is no directory " + (dir.Path() / "no/such/dir").string(), true},
        {dir.Path() / "folder.png", "it is a directory", true},
        {dir.Path() / "folder.png", "it is a directory", false},
    };
    for (const Case& c : cases) {
        auto options = Run(100000, c.headless);
        options.screenshot = c.file;
        Engine::LogCapture log;
        PaperRoute::GameSession session(options);
        EXPECT_EQ(session.Play(), 1) << c.file;
        EXPECT_EQ(session.Frame(), 0) << c.file;
        EXPECT_THAT(log.Errors(), ::testing::ElementsAre("Cannot write the screenshot '" + c.file.string() + "': " + c.reason));
    }
}

// SDL's offscreen driver stands in for a display: the windowed loop runs in real time,
// presents, and takes the screenshot before the last frame is shown.
TEST_F(Screenshot, WindowedPlayRunsAndShootsTheLastFrame) {
    Engine::LogCapture log;
    EXPECT_EQ(PaperRoute::RunGame(Run(5, false)), 0);
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(Engine::Image::Load((dir.Path() / "shot.png").string()).width, 540);
}

TEST_F(Screenshot, NoDisplaySuggestsHeadlessInOneLine) {
    setenv("SDL_VIDEODRIVER", "no-such-display", 1);
    testing::internal::CaptureStderr();
    const int status = PaperRoute::RunGame(Run(5, false));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_THAT(err, StartsWith("error: Cannot open a window"));
    EXPECT_THAT(err, EndsWith("Run with --headless to play without a window, or --headless --autoplay to let the "
                             "built-in player play.\n"));
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "shot.png"));
}

TEST(PhysicsLines, RayQueryLinesAreDrawn) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Engine::Runtime runtime;
    auto& physics = runtime.AddService<Engine::PhysicsService>(runtime);
    runtime.AddService<PaperRoute::PhysicsLinesToRender>(runtime);
    auto& render = runtime.AddService<Engine::RenderService>(runtime, Engine::RenderServiceOptions{.offscreen = true, .size = {32, 32}});
    runtime.Scenes().ReplaceWithEmpty("Empty");
    physics.Debug().Add({0, 0, 0}, {0, 0, 5}, Engine::Color(0, 1, 0), 0.05f);
    runtime.Step(1.0f / 60.0f);
    ASSERT_EQ(render.LastFrame().lines.size(), 1u);
    EXPECT_EQ(render.LastFrame().lines[0].to, glm::vec3(0, 0, 5));
    EXPECT_EQ(render.LastFrame().lines[0].color, glm::vec4(0, 1, 0, 1));
    for (int i = 0; i < 6; ++i) runtime.Step(1.0f / 60.0f);  // past its duration
    EXPECT_TRUE(render.LastFrame().lines.empty());
}

}  // namespace
