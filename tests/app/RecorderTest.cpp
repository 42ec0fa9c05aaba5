/*
 * Checks that a played session can be written as text and replayed. A recorder wraps another input
 * backend, hands its events on unchanged and writes them after a header holding the seed, content
 * version and starting save. The text is then read back two ways: event lines through the scripted
 * input parser, and the header through its own reader, which can restore the starting save. The
 * content version and the refusal to run without a writable file are checked as well.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/Game.h"
#include "app/Recorder.h"
#include "engine/input/ScriptedInput.h"
#include "engine/storage/Stores.h"
#include "tests/support/TempDir.h"

namespace {

using Engine::InputEvent;
using Type = Engine::InputEvent::Type;

// Every kind of event a backend reports, as the format writes it: reading the line back
// gives the same event, to the last bit of its coordinates.
struct EventLine {
    // Key events leave the position at zero and pointer events leave the key Unknown, because the
    // line carries neither and the parsed event must still compare equal.
    InputEvent event;
    std::string line;
};

class RecordedEvents : public ::testing::TestWithParam<EventLine> {};

TEST_P(RecordedEvents, ReadBackAsTheSameEvent) {
    const EventLine& c = GetParam();
    const std::string line = PaperRoute::FormatInputEvent(12, c.event);
    EXPECT_EQ(line, c.line);
    auto script = Engine::ScriptedInput::Parse(line + "\n", "r.txt");
    std::vector<InputEvent> out;
    // Events are handed out by frame, so the poll has to name the same frame 12 that the line was
    // written for.
    script.Poll(12, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, c.event.type);
    EXPECT_EQ(out[0].key, c.event.key);
    // This is an exact comparison on purpose: 100/3 is written as 33.333332, which must parse to
    // the very same float.
    EXPECT_EQ(out[0].position, c.event.position);
    EXPECT_EQ(out[0].fingerId, c.event.fingerId);
}

INSTANTIATE_TEST_SUITE_P(
    Recorder, RecordedEvents,
    ::testing::Values(EventLine{{Type::KeyDown, Engine::Key::Space, {0, 0}, 0}, "12 key-down space"},
                      EventLine{{Type::KeyUp, Engine::Key::R, {0, 0}, 0}, "12 key-up r"},
                      EventLine{{Type::PointerDown, Engine::Key::Unknown, {270, 480}, 0}, "12 pointer-down 270 480"},
                      // A window's scaled mouse position has no short decimal form.
                      EventLine{{Type::PointerMove, Engine::Key::Unknown, {100.0f / 3, 0.1f}, 0},
                                "12 pointer-move 33.333332 0.1"},
                      EventLine{{Type::PointerUp, Engine::Key::Unknown, {-4.5f, 961}, 0}, "12 pointer-up -4.5 961"},
                      EventLine{{Type::TouchDown, Engine::Key::Unknown, {10, 20}, 1}, "12 touch-down 1 10 20"},
                      EventLine{{Type::TouchMove, Engine::Key::Unknown, {11.25f, 20}, 1}, "12 touch-move 1 11.25 20"},
                      EventLine{{Type::TouchUp, Engine::Key::Unknown, {12, 20}, 3}, "12 touch-up 3 12 20"}));

// The result is an empty string rather than a line with a blank name, which could not be read back
// as a key.
TEST(Recorder, AKeyWithoutANameIsLeftOut) {
    EXPECT_EQ(PaperRoute::FormatInputEvent(1, {Type::KeyDown, Engine::Key::Unknown, {0, 0}, 0}), "");
}

// A backend that reports what a test hands it, frame by frame.
class HandedInput final : public Engine::InputBackend {
public:
    // Keyed by frame. A frame without an entry reports nothing.
    std::map<long, std::vector<InputEvent>> events;
    void Poll(long frame, std::vector<InputEvent>& out) override {
        if (auto it = events.find(frame); it != events.end()) out.insert(out.end(), it->second.begin(), it->second.end());
    }
};

TEST(Recorder, PassesEventsThroughAndWritesTheHeaderTheEventsAndTheEnd) {
    TestSupport::TempDir dir;
    Engine::Stores stores;
    stores.Save().SaveInt("PassedLevels", 3);
    stores.Preferences().SaveInt("Money", 250);
    PaperRoute::RecordingHeader header;
    header.seed = 4;
    header.content = "00ff00ff00ff00ff";
    // The values have to be in the stores before this call, as the header keeps what it finds
    // there as the start of the run.
    header.CaptureStart(stores);
    {
        auto inner = std::make_unique<HandedInput>();
        // The events are filled in before the backend is moved into the recorder, which owns it
        // from then on.
        inner->events[2] = {{Type::PointerDown, Engine::Key::Unknown, {1, 2}, 0}};
        inner->events[3] = {{Type::PointerUp, Engine::Key::Unknown, {1, 2}, 0}, {Type::KeyDown, Engine::Key::A, {}, 0}};
        PaperRoute::RecordingInput recorder(std::move(inner), dir / "r.txt", header);
        for (long frame = 1; frame <= 5; ++frame) {
            // Noted before the poll of the same frame, so the "# dt 3" line comes ahead of that
            // frame's events in the file.
            if (frame == 3) recorder.NoteFrameTime(3, 0.0171f);  // a window's frame of real time
            std::vector<InputEvent> out;
            recorder.Poll(frame, out);
            EXPECT_EQ(out.size(), frame == 2 ? 1u : frame == 3 ? 2u : 0u) << "frame " << frame;
        }
    }
    // The recorder went out of scope with the block above, so the file is finished and ends with
    // the last polled frame, 5, although frames 4 and 5 had no events.
    std::ifstream in(dir / "r.txt");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(),
              "# paperroute recording\n# seed 4\n# content 00ff00ff00ff00ff\n# save PassedLevels 3\n# preference Money 250\n"
              "2 pointer-down 1 2\n# dt 3 0.0171\n3 pointer-up 1 2\n3 key-down a\n# end 5\n");

    const auto read = PaperRoute::RecordingHeader::Read(dir / "r.txt");
    EXPECT_TRUE(read.recording);
    EXPECT_EQ(read.seed, 4u);
    EXPECT_EQ(read.content, "00ff00ff00ff00ff");
    EXPECT_EQ(read.endFrame, 5);
    EXPECT_EQ(read.frameTimes, (std::map<long, float>{{3, 0.0171f}}));
    // The replay's save starts as the recorded one did: set keys set, the others cleared.
    Engine::Stores replay;
    // This key is absent from the recording, so restoring has to delete it and not merely write
    // the recorded keys over the old ones.
    replay.Save().SaveInt("LastSceneNumber", 9);
    read.RestoreStart(replay);
    EXPECT_EQ(replay.Save().LoadInt("PassedLevels", -1), 3);
    EXPECT_EQ(replay.Preferences().LoadInt("Money", -1), 250);
    EXPECT_FALSE(replay.Save().HasKey("LastSceneNumber"));
}

TEST(Recorder, AHandWrittenScriptHasNoHeader) {
    TestSupport::TempDir dir;
    const auto header = PaperRoute::RecordingHeader::Read(dir.Write("in.txt", "# taps\n10 tap 1 2\n"));
    EXPECT_FALSE(header.recording);
    EXPECT_FALSE(header.seed);
    // A file that doesn't exist reads as "not a recording", just like a script without the header.
    EXPECT_FALSE(PaperRoute::RecordingHeader::Read(dir / "missing.txt").recording);
}

TEST(Recorder, ContentVersionFollowsEveryByteAndName) {
    TestSupport::TempDir dir;
    dir.Write("c/build.json", "{}");
    dir.Write("c/scenes/A.json", "{\"objects\": []}");
    const std::string first = PaperRoute::ContentVersion(dir / "c");
    EXPECT_EQ(first.size(), 16u);
    EXPECT_EQ(PaperRoute::ContentVersion(dir / "c"), first);
    // The added space leaves the JSON's meaning unchanged, so the version must follow the raw
    // bytes and not the parsed content.
    dir.Write("c/scenes/A.json", "{\"objects\": [ ]}");
    const std::string edited = PaperRoute::ContentVersion(dir / "c");
    EXPECT_NE(edited, first);
    // Only the name changes here; the bytes stay the same. Comparing with the edited version
    // isolates the effect of the name.
    std::filesystem::rename(dir / "c/scenes/A.json", dir / "c/scenes/B.json");
    EXPECT_NE(PaperRoute::ContentVersion(dir / "c"), edited);
}

TEST(Recorder, ARecordingThatCannotBeWrittenStopsBeforeAnythingRuns) {
    TestSupport::TempDir dir;
    PaperRoute::Options options;
    options.headless = true;
    options.frames = 10;
    options.dataDir = dir / "data";
    options.contentDir = PAPERROUTE_SOURCE_DIR "/content";
    options.record = dir.Path();  // a folder, not a file
    PaperRoute::GameSession session(options);
    // The status is already set once the session is constructed, before Start is called.
    EXPECT_EQ(session.Status(), 2);
    EXPECT_FALSE(session.Start());
}

}  // namespace
