#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/input/ScriptedInput.h"

using namespace Engine;

namespace {

TEST(ScriptedInput, FeedsKeysAndTapsFrameByFrame) {
    Runtime runtime;
    runtime.SetInputBackend(std::make_unique<ScriptedInput>(ScriptedInput::Parse(
        "# a comment\n2 key-down space\n3 key-up space   # trailing comment\n\n4 tap 10 20\n6 pointer-down 1 2\n"
        "7 pointer-move 3 4\n8 pointer-up 5 6\n",
        "script.txt")));
    Input& input = runtime.GetInput();
    struct Frame {
        bool spaceDown, space, spaceUp, pointerDown, pointer, pointerUp;
    };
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
    for (std::size_t i = 0; i < expected.size(); ++i) {
        runtime.Step(1.0f / 60);
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_EQ(input.GetKeyDown(Key::Space), expected[i].spaceDown);
        EXPECT_EQ(input.GetKey(Key::Space), expected[i].space);
        EXPECT_EQ(input.GetKeyUp(Key::Space), expected[i].spaceUp);
        EXPECT_EQ(input.GetPointerDown(), expected[i].pointerDown);
        EXPECT_EQ(input.GetPointer(), expected[i].pointer);
        EXPECT_EQ(input.GetPointerUp(), expected[i].pointerUp);
        if (i == 3) {
            EXPECT_EQ(input.PointerPosition(), glm::vec2(10, 20));
        }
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
    auto script = std::make_unique<ScriptedInput>();
    script->Queue(2, {InputEvent::Type::PointerDown, Key::Unknown, {5, 6}});
    script->Queue(2, {InputEvent::Type::PointerUp, Key::Unknown, {5, 6}});
    script->Queue(2, {InputEvent::Type::KeyDown, Key::Enter});
    script->Queue(2, {InputEvent::Type::KeyUp, Key::Enter});
    runtime.SetInputBackend(std::move(script));
    Input& input = runtime.GetInput();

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

    runtime.Step(1.0f / 60);
    EXPECT_FALSE(input.GetPointer());
    EXPECT_FALSE(input.GetPointerUp()) << "released once, in the frame it happened";
    EXPECT_FALSE(input.GetKey(Key::Enter));
    EXPECT_FALSE(input.AnyKey());
}

struct BadLine {
    const char* text;
    const char* error;
};

class BadScripts : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadScripts, NameTheFileAndLine) {
    try {
        ScriptedInput::Parse(GetParam().text, "in.txt");
        FAIL() << "accepted: " << GetParam().text;
    } catch (const InputScriptError& error) {
        EXPECT_STREQ(error.what(), GetParam().error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ScriptedInput, BadScripts,
    ::testing::Values(BadLine{"1 key-down space\nx tap 1 2", "in.txt:2: expected a frame number of at least 1, got 'x'"},
                      BadLine{"0 tap 1 2", "in.txt:1: expected a frame number of at least 1, got '0'"},
                      BadLine{"5", "in.txt:1: expected an action after the frame number"},
                      BadLine{"5 jump", "in.txt:1: expected one of key-down, key-up, pointer-down, pointer-move, pointer-up, tap, got 'jump'"},
                      BadLine{"5 key-down spacebar", "in.txt:1: expected a key name such as space, r, a, left or f1, got 'spacebar'"},
                      BadLine{"5 tap 1", "in.txt:1: expected two numbers X Y after tap"},
                      BadLine{"\n\n5 pointer-down 1 y", "in.txt:3: expected two numbers X Y after pointer-down"}));

}  // namespace
