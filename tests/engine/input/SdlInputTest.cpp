// SDL events turned into engine input events, with SDL's window coordinates (top left,
// y down, in points) converted to the game's screen pixels (bottom left, y up).
#include "engine/input/SdlInput.h"

#include <SDL.h>
#include <gmock/gmock.h>

namespace Engine {
namespace {

using Type = InputEvent::Type;

SDL_Event Key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    // SDL_Event is a union whose type tells which member is valid, so this helper is meant for
    // SDL_KEYDOWN and SDL_KEYUP only.
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Coordinates are window points from the top left. SDL sets the device id to SDL_TOUCH_MOUSEID on
// mouse events it makes from touches; the default of 0 stands for an ordinary mouse.
SDL_Event Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
    return e;
}

// Unlike mouse events, SDL's finger events carry x and y as fractions of the window from 0 to 1,
// so they scale with the screen size directly.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.touchId = device;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

class SdlInputTest : public ::testing::Test {
protected:
    SdlInputTest() { input.SetSizes({540, 960}, {1080, 1920}); }  // a 2x high-DPI screen
    // Starts with an empty list on each call, so the sizes checked in the tests count the events
    // of this one SDL event.
    std::vector<InputEvent> Translate(const SDL_Event& event) {
        std::vector<InputEvent> out;
        input.Translate(event, out);
        return out;
    }
    // No window is needed, because SetSizes supplies the sizes the conversion works with.
    SdlInput input{nullptr};
};

TEST_F(SdlInputTest, KeysMapByNameAndRepeatsAreNotPresses) {
    struct Case {
        SDL_Keycode sym;
        // Written with its namespace because the helper function Key hides the enum's name here.
        // In Key::A the short form works, since lookup of a name before :: ignores functions.
        Engine::Key key;
    };
    for (const Case c : {Case{SDLK_a, Key::A}, Case{SDLK_z, Key::Z}, Case{SDLK_0, Key::Num0}, Case{SDLK_9, Key::Num9},
                         Case{SDLK_SPACE, Key::Space}, Case{SDLK_RETURN, Key::Enter}, Case{SDLK_ESCAPE, Key::Escape},
                         Case{SDLK_LEFT, Key::Left}, Case{SDLK_F12, Key::F12}, Case{SDLK_RSHIFT, Key::RightShift}})
        EXPECT_EQ(SdlInput::KeyFromKeycode(c.sym), c.key) << SDL_GetKeyName(c.sym);
    // A key without a counterpart maps to Unknown, and pressing it must give no event at all, as
    // checked further down.
    EXPECT_EQ(SdlInput::KeyFromKeycode(SDLK_CAPSLOCK), Key::Unknown);

    const auto down = Translate(Key(SDL_KEYDOWN, SDLK_r));
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].type, Type::KeyDown);
    EXPECT_EQ(down[0].key, Key::R);
    // The system repeats a held key as further SDL_KEYDOWN events. Passing them on would report
    // new presses while the key simply stays down.
    EXPECT_TRUE(Translate(Key(SDL_KEYDOWN, SDLK_r, true)).empty());
    EXPECT_TRUE(Translate(Key(SDL_KEYDOWN, SDLK_CAPSLOCK)).empty());
    EXPECT_EQ(Translate(Key(SDL_KEYUP, SDLK_r))[0].type, Type::KeyUp);
}

TEST_F(SdlInputTest, MouseButtonOneIsThePointerInScreenPixels) {
    const auto down = Translate(Button(SDL_MOUSEBUTTONDOWN, 10, 20));
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].type, Type::PointerDown);
    EXPECT_EQ(down[0].position, glm::vec2(20, 1880));  // doubled, and y from the bottom
    // The far corner checks the flip of y: 960 points are 1920 pixels from the top, which leaves
    // 1920 - 1920 = 0 from the bottom.
    EXPECT_EQ(Translate(Button(SDL_MOUSEBUTTONUP, 540, 960))[0].position, glm::vec2(1080, 0));
    EXPECT_TRUE(Translate(Button(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT)).empty());
    // SDL's mouse copy of a touch is not a second press.
    EXPECT_TRUE(Translate(Button(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)).empty());
    // No button is down at this point, and the move is still reported.
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 270;
    motion.motion.y = 480;
    const auto moved = Translate(motion);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].type, Type::PointerMove);
    EXPECT_EQ(moved[0].position, glm::vec2(540, 960));
}

TEST_F(SdlInputTest, TouchesAreTouchesAndTheFirstFingerDrivesThePointer) {
    // SDL's finger number can be any value, so the translator gives out small ids from 0. The
    // position is 0.25 * 1080 = 270 across and 1920 - 0.75 * 1920 = 480 up, and the touch event
    // comes before the pointer event.
    auto first = Translate(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.75f));
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].type, Type::TouchDown);
    EXPECT_EQ(first[0].fingerId, 0);
    EXPECT_EQ(first[0].position, glm::vec2(270, 480));
    EXPECT_EQ(first[1].type, Type::PointerDown);
    EXPECT_EQ(first[1].position, glm::vec2(270, 480));

    auto second = Translate(Finger(SDL_FINGERDOWN, 91, 0.5f, 0.5f));
    ASSERT_EQ(second.size(), 1u);  // the pointer stays with the first finger
    EXPECT_EQ(second[0].fingerId, 1);
    // One event only: the second finger's moves are touch moves and leave the pointer alone.
    EXPECT_EQ(Translate(Finger(SDL_FINGERMOTION, 91, 0.6f, 0.5f)).size(), 1u);

    auto lifted = Translate(Finger(SDL_FINGERUP, 77, 0.3f, 0.75f));
    ASSERT_EQ(lifted.size(), 2u);
    EXPECT_EQ(lifted[0].type, Type::TouchUp);
    EXPECT_EQ(lifted[1].type, Type::PointerUp);
    // The next finger down takes the free id and, with no pointer finger, the pointer.
    auto third = Translate(Finger(SDL_FINGERDOWN, 12, 0.1f, 0.1f));
    ASSERT_EQ(third.size(), 2u);
    // Id 0 became free when finger 77 was lifted, although finger 91 is still down with id 1.
    EXPECT_EQ(third[0].fingerId, 0);
    EXPECT_EQ(third[1].type, Type::PointerDown);

    EXPECT_TRUE(Translate(Finger(SDL_FINGERMOTION, 555, 0.1f, 0.1f)).empty());  // never went down
    // The mirror case of the mouse test: SDL_MOUSE_TOUCHID marks a touch that SDL made from the
    // mouse, which would otherwise count twice.
    EXPECT_TRUE(Translate(Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f, SDL_MOUSE_TOUCHID)).empty());
}

TEST_F(SdlInputTest, CloseAsksToQuit) {
    EXPECT_FALSE(input.QuitRequested());
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    // Closing the window gives no input event; it only sets the flag read by QuitRequested.
    EXPECT_TRUE(Translate(close).empty());
    EXPECT_TRUE(input.QuitRequested());
    // The first object's flag is already set, so it takes a fresh one to show that SDL_QUIT sets
    // it as well.
    SdlInput other(nullptr);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    std::vector<InputEvent> out;
    other.Translate(quit, out);
    EXPECT_TRUE(other.QuitRequested());
}

// Through SDL's own queue, as a frame polls it.
TEST(SdlInputQueueTest, PollDrainsTheQueue) {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SdlInput input(nullptr);
    // Window and screen have the same size here, so only y changes: 200 - 50 = 150.
    input.SetSizes({100, 200}, {100, 200});
    SDL_Event key = Key(SDL_KEYDOWN, SDLK_SPACE);
    SDL_Event click = Button(SDL_MOUSEBUTTONDOWN, 25, 50);
    SDL_PushEvent(&key);
    SDL_PushEvent(&click);
    std::vector<InputEvent> out;
    input.Poll(1, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].key, Engine::Key::Space);
    EXPECT_EQ(out[1].position, glm::vec2(25, 150));
    // Emptied so that the next check sees only what the second poll adds.
    out.clear();
    input.Poll(2, out);
    EXPECT_TRUE(out.empty());
    SDL_Quit();
}

}  // namespace
}  // namespace Engine
