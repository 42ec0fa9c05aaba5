/*
 * Checks how the game finds its content and fonts from the folder its executable sits in, and how
 * a content folder is vetted before use. Temporary directories imitate an installed tree and a
 * build tree.
 */
#include "app/InstallLayout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace {

using ::testing::HasSubstr;

TEST(InstallLayout, AnInstalledGameFindsItsShareFolderAndABuildItsLink) {
    TestSupport::TempDir prefix;
    std::filesystem::create_directories(prefix / "share/paperroute/content");
    std::filesystem::create_directories(prefix / "share/paperroute/fonts");
    // The bin folder is never created: the layout is found from the share folder next to it.
    const PaperRoute::InstallLayout installed = PaperRoute::LayoutBeside(prefix / "bin");
    EXPECT_EQ(installed.content, prefix / "share/paperroute/content");
    EXPECT_EQ(installed.fonts, prefix / "share/paperroute/fonts");

    TestSupport::TempDir build;
    const PaperRoute::InstallLayout inBuild = PaperRoute::LayoutBeside(build / "app");
    EXPECT_EQ(inBuild.content, build / "app/content");
    EXPECT_TRUE(inBuild.fonts.empty());
}

TEST(InstallLayout, AFolderThatCannotServeAsContentSaysWhichAndHowToPointAtAnother) {
    TestSupport::TempDir dir;
    // A plain file where a folder belongs must get the same message as a path that doesn't exist.
    dir.Write("file", "");
    std::filesystem::create_directories(dir / "empty");
    dir.Write("good/build.json", R"({"scenes": ["Boot"]})");
    const struct {
        std::string folder;
        std::string says;
    } cases[] = {
        {"missing", "no content folder at '" + (dir / "missing").string() + "'"},
        {"file", "no content folder at '" + (dir / "file").string() + "'"},
        {"empty", "the content folder '" + (dir / "empty").string() + "' has no build.json"},
    };
    for (const auto& c : cases) {
        const std::string problem = PaperRoute::CheckContentDirectory(dir / c.folder);
        EXPECT_THAT(problem, HasSubstr(c.says)) << c.folder;
        EXPECT_THAT(problem, HasSubstr("--content DIR")) << c.folder;
    }
    // An empty string means the folder will serve. Here build.json alone is enough, though the
    // scene it lists has no file.
    EXPECT_EQ(PaperRoute::CheckContentDirectory(dir / "good"), "");
}

}  // namespace
