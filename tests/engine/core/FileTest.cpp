// The file helpers: reading a regular file (RegularFile) and replacing one whole (FileWrite).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "engine/core/Error.h"
#include "engine/core/FileWrite.h"
#include "engine/core/RegularFile.h"
#include "tests/support/TempDir.h"

namespace Engine {
namespace {

using ::testing::HasSubstr;
using TestSupport::TempDir;

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ReadRegularFile, TakesOnlyRegularFilesOfAtMostTheLimitAndNeverBlocks) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);  // nobody writes to it: an open would wait forever
    std::filesystem::create_symlink("/dev/zero", dir / "zero");
    std::filesystem::resize_file(dir.Write("sparse", ""), 1500ull << 20);
    std::filesystem::create_directories(dir / "folder");
    struct Case {
        const char* name;
        const char* problem;
    };
    for (const Case c : {Case{"pipe", "a regular file, not a pipe or device"}, Case{"zero", "a regular file, not a pipe or device"},
                         Case{"sparse", "a file of at most 16 MiB"}, Case{"folder", "a file, not a directory"},
                         Case{"missing", "a readable file"}}) {
        std::string problem;
        EXPECT_FALSE(ReadRegularFile(dir / c.name, kMaxContentFileBytes, problem)) << c.name;
        EXPECT_EQ(problem, c.problem) << c.name;
    }
    std::string problem;
    const auto bytes = ReadRegularFile(dir.Write("ok.json", "{}"), kMaxContentFileBytes, problem);
    ASSERT_TRUE(bytes) << problem;
    EXPECT_EQ(*bytes, "{}");
}

TEST(WriteWholeFile, AFailedWriteIsAnErrorNamingTheFileAndLeavesNothingBehind) {
    TempDir dir;
    std::filesystem::create_directories(dir / "folder");
    std::filesystem::create_symlink("/dev/full", dir / "full");
    struct Case {
        std::filesystem::path file;
        const char* reason;
    };
    for (const Case& c : {Case{dir / "folder", "it is a directory"}, Case{dir / "full", "it is not a regular file"},
                          Case{dir / "missing/out.json", "there is no directory"}}) {
        try {
            WriteWholeFile(c.file, "{}");
            ADD_FAILURE() << c.file << " was written";
        } catch (const Error& error) {
            EXPECT_THAT(error.what(), HasSubstr("Cannot write '" + c.file.string() + "': " + c.reason));
        }
    }
    int left = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) left += entry.path().filename().string().find(".part-") != std::string::npos;
    EXPECT_EQ(left, 0) << "a temporary file was left behind";
    EXPECT_THROW(AppendToFile(dir / "full", "line\n"), Error);
}

TEST(WriteWholeFile, ReplacesTheWholeFileAndWritesThroughALink) {
    TempDir dir;
    const auto target = dir.Write("report.json", "old and longer");
    std::filesystem::create_symlink(target, dir / "link.json");
    WriteWholeFile(dir / "link.json", "new");
    EXPECT_EQ(Read(target), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.json"));
}

}  // namespace
}  // namespace Engine
