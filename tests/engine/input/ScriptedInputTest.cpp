/*
 * Checks that a text script of numbered frames turns into key and pointer events on the right
 * frames, and that a malformed script or file is refused with one exact message. Two tests run a
 * whole Runtime: its Step polls the installed script, and Input turns the events into down, held
 * and up answers for that frame. The others call Parse, Load, Queue, QueueTap and Poll directly,
 * without a Runtime. Frames count from 1, so the first Step plays frame 1.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/input/ScriptedInput.h"
#include "tests/support/TempDir.h"

#include <limits>

using namespace Engine;

namespace {

TEST(ScriptedInput, FeedsKeysAndTapsFrameByFrame) {
    Runtime runtime;
    // The comments and the blank line in the script must be skipped without shifting or dropping
    // an event after them. Ownership of the script passes to the runtime here.
    runtime.SetInputBackend(std::make_unique<ScriptedInput>(ScriptedInput::Parse(
        "# a comment\n2 key-down space\n3 key-up space   # trailing comment\n\n4 tap 10 20\n6 pointer-down 1 2\n"
        "7 pointer-move 3 4\n8 pointer-up 5 6\n",
        "script.txt")));
    Input& input = runtime.GetInput();
    struct Frame {
        bool spaceDown, space, spaceUp, pointerDown, pointer, pointerUp;
    };
    // A key-down sets both down and held; the key-up one frame later clears held and sets up for
    // that frame alone. The tap on frame 4 has no release in the script, yet row 5 expects one: a
    // tap is a press on its own frame plus a release on the next.
    const std::vector<Frame> expected = {
        {false, false, false, false, false, false},  // 1
        {true, true, false, false, false, false},    // 2
        {false, false, true, false, false, false},   // 3
        {false, false, false, true, true, false},    // 4
        {false, false, false, false, false, true},   // 5
        {false, false, false, true, true, false},    // 6
        {false, false, false, false, true, false},   // 7
        {false, false, false, false, false, true},   // 8
    };
    // Step comes before the checks, so index i holds the answers for frame i + 1.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        runtime.Step(1.0f / 60);
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_EQ(input.GetKeyDown(Key::Space), expected[i].spaceDown);
        EXPECT_EQ(input.GetKey(Key::Space), expected[i].space);
        EXPECT_EQ(input.GetKeyUp(Key::Space), expected[i].spaceUp);
        EXPECT_EQ(input.GetPointerDown(), expected[i].pointerDown);
        EXPECT_EQ(input.GetPointer(), expected[i].pointer);
        EXPECT_EQ(input.GetPointerUp(), expected[i].pointerUp);
        // Index 3 is frame 4, where the tap must also have moved the pointer to its position.
        if (i == 3) {
            EXPECT_EQ(input.PointerPosition(), glm::vec2(10, 20));
        }
        // Index 6 is frame 7, where a move without a new press must still update the position.
        if (i == 6) {
            EXPECT_EQ(input.PointerPosition(), glm::vec2(3, 4));
        }
    }
}

// A quick click or a touchpad tap brings its press and release between two polls. The
// press is seen as held in the frame it began, so "is it held?" catches it; it is over in
// the next frame. A press held across frames is released as before.
TEST(ScriptedInput, APressReleasedInTheFrameItBeganCountsAsHeldForThatFrame) {
    Runtime runtime;
    // The events are queued before the script is moved into the runtime, because the local pointer
    // is null after the move.
    auto script = std::make_unique<ScriptedInput>();
    script->Queue(2, {InputEvent::Type::PointerDown, Key::Unknown, {5, 6}});
    script->Queue(2, {InputEvent::Type::PointerUp, Key::Unknown, {5, 6}});
    script->Queue(2, {InputEvent::Type::KeyDown, Key::Enter});
    script->Queue(2, {InputEvent::Type::KeyUp, Key::Enter});
    runtime.SetInputBackend(std::move(script));
    Input& input = runtime.GetInput();

    // Frame 1 has nothing queued, so a key seen here would mean that frame 2's events came early.
    runtime.Step(1.0f / 60);
    EXPECT_FALSE(input.AnyKey());
    runtime.Step(1.0f / 60);
    EXPECT_TRUE(input.GetPointerDown());
    EXPECT_TRUE(input.GetPointer());
    EXPECT_TRUE(input.GetPointerUp());
    EXPECT_TRUE(input.GetKeyDown(Key::Enter));
    EXPECT_TRUE(input.GetKey(Key::Enter));
    EXPECT_TRUE(input.GetKeyUp(Key::Enter));
    EXPECT_TRUE(input.AnyKey());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(5, 6));

    // Nothing is queued for frame 3. The held state has to end by itself, with no second release
    // reported.
    runtime.Step(1.0f / 60);
    EXPECT_FALSE(input.GetPointer());
    EXPECT_FALSE(input.GetPointerUp()) << "released once, in the frame it happened";
    EXPECT_FALSE(input.GetKey(Key::Enter));
    EXPECT_FALSE(input.AnyKey());
}

// One malformed script and the complete message it must produce, with file name and line number.
struct BadLine {
    const char* text;
    const char* error;
};

class BadScripts : public ::testing::TestWithParam<BadLine> {};

// Parse has to throw InputScriptError; if it returns, FAIL ends the test with the text that got
// through. An exception of another type is not caught here, and GoogleTest reports it as a
// failure.
TEST_P(BadScripts, NameTheFileAndLine) {
    try {
        ScriptedInput::Parse(GetParam().text, "in.txt");
        FAIL() << "accepted: " << GetParam().text;
    } catch (const InputScriptError& error) {
        EXPECT_STREQ(error.what(), GetParam().error);
    }
}

// The reported line counts good and blank lines too: after two newlines the bad line is 3. In the
// last case \x1b and \xff in the script are single bytes, while the doubled backslashes in the
// expected message stand for the visible characters of the escape.
INSTANTIATE_TEST_SUITE_P(
    ScriptedInput, BadScripts,
    ::testing::Values(BadLine{"1 key-down space\nx tap 1 2", "in.txt:2: expected a frame number of at least 1, got 'x'"},
                      BadLine{"0 tap 1 2", "in.txt:1: expected a frame number of at least 1, got '0'"},
                      BadLine{"5", "in.txt:1: expected an action after the frame number"},
                      BadLine{"5 jump", "in.txt:1: expected one of key-down, key-up, pointer-down, pointer-move, pointer-up, tap, got 'jump'"},
                      BadLine{"5 key-down spacebar", "in.txt:1: expected a key name such as space, r, a, left or f1, got 'spacebar'"},
                      BadLine{"5 tap 1", "in.txt:1: expected two finite numbers X Y after tap"},
                      BadLine{"\n\n5 pointer-down 1 y", "in.txt:3: expected two finite numbers X Y after pointer-down"},
                      // Bounds: no coordinate off every screen, no frame whose next one overflows.
                      BadLine{"5 tap nan 1", "in.txt:1: expected two finite numbers X Y after tap"},
                      BadLine{"5 pointer-move 1 -inf", "in.txt:1: expected two finite numbers X Y after pointer-move"},
                      BadLine{"9223372036854775807 tap 1 2",
                              "in.txt:1: expected a frame number of at most 2147483647, got '9223372036854775807'"},
                      // Binary bytes are escaped, never echoed raw.
                      BadLine{"5 \x1b[2J\xff 1 2",
                              "in.txt:1: expected one of key-down, key-up, pointer-down, pointer-move, pointer-up, tap, "
                              "got '\\x1b[2J\\xff'"}));

TEST(ScriptedInput, LongLinesAreRefused) {
    // The prefix is 11 bytes long, so with 4096 more the line has 4107. The padding sits behind a
    // '#', which shows that the limit covers comment text as well.
    const std::string line = "1 tap 1 2 #" + std::string(ScriptedInput::kMaxLineBytes, 'x');
    try {
        ScriptedInput::Parse("2 tap 1 1\n" + line, "in.txt");
        FAIL() << "accepted a line of " << line.size() << " bytes";
    } catch (const InputScriptError& error) {
        EXPECT_STREQ(error.what(), "in.txt:2: expected a line of at most 4096 bytes");
    }
}

TEST(ScriptedInput, EventsComeInFrameOrderWhateverTheLineOrder) {
    // The lines are out of order on purpose. Within one frame the order of adding counts: in frame
    // 3 the key goes down and up first, and the release of the tap from frame 2 follows, because
    // the tap was the last line parsed.
    ScriptedInput script = ScriptedInput::Parse("3 key-down b\n1 key-down a\n3 key-up b\n2 tap 5 5\n", "in.txt");
    // Queued after parsing, so it comes behind the tap's press in frame 2.
    script.Queue(2, {InputEvent::Type::KeyDown, Key::C, {0, 0}, 0});
    std::vector<std::vector<InputEvent::Type>> frames;
    for (long frame = 1; frame <= 3; ++frame) {
        std::vector<InputEvent> out;
        script.Poll(frame, out);
        frames.emplace_back();
        for (const InputEvent& e : out) frames.back().push_back(e.type);
    }
    using T = InputEvent::Type;
    EXPECT_EQ(frames, (std::vector<std::vector<T>>{{T::KeyDown}, {T::PointerDown, T::KeyDown}, {T::KeyDown, T::KeyUp, T::PointerUp}}));
    // Polling hands events out for good, so after the last frame nothing may be left.
    EXPECT_TRUE(script.Empty());
}

TEST(ScriptedInput, TheLastFrameTapsWithoutOverflowing) {
    ScriptedInput script;
    script.QueueTap(ScriptedInput::kMaxFrame, {1, 1});
    // A tap's release belongs to the next frame, but the largest long has no next one, and adding
    // 1 to it would be signed overflow, which C++ leaves undefined.
    script.QueueTap(std::numeric_limits<long>::max(), {1, 1});
    std::vector<InputEvent> out;
    script.Poll(std::numeric_limits<long>::max(), out);
    EXPECT_EQ(out.size(), 1u);
}

}  // namespace

namespace {

// Files that are not scripts, or too big for one, are refused before anything is held.
TEST(ScriptedInput, FilesThatAreNoScriptsAreRefusedWithOneLine) {
    TestSupport::TempDir dir;
    std::filesystem::create_directories(dir / "folder");
    const auto big = dir / "big.txt";
    // Growing an empty file with resize_file gives it the size without writing the data: 16 * 1024
    // * 1024 + 1 = 16777217 bytes, one more than allowed.
    std::filesystem::resize_file(dir.Write("big.txt", ""), ScriptedInput::kMaxFileBytes + 1);
    struct Case {
        std::filesystem::path file;
        std::string error;
    } const cases[] = {
        {dir / "folder", (dir / "folder").string() + ":0: expected a readable input file, not a directory"},
        {dir / "none.txt", (dir / "none.txt").string() + ":0: expected a readable input file"},
        {big, big.string() + ":0: expected an input file of at most 16 MiB, not 16777217 bytes"},
        // A device that never ends: read until the first line is too long.
        {"/dev/zero", "/dev/zero:1: expected a line of at most 4096 bytes"},
    };
    // ADD_FAILURE records a failure and goes on, so one accepted file does not hide the results of
    // the remaining cases.
    for (const Case& c : cases) {
        try {
            ScriptedInput::Load(c.file);
            ADD_FAILURE() << "accepted " << c.file;
        } catch (const InputScriptError& error) {
            EXPECT_EQ(error.what(), c.error);
        }
    }
    // The good file has its frames out of order and no newline at the end; both must be accepted.
    const auto good = dir.Write("good.txt", "2 tap 1 2\n1 key-down space");
    EXPECT_FALSE(ScriptedInput::Load(good).Empty());
}

}  // namespace
