/*
 * Checks the keyboard and mouse source by handing it SDL events built by hand, with no window and
 * no event queue involved. Events go straight to the source, the world steps a frame, and the
 * tests read the result from the input service as game code would. They cover the key and mouse
 * mapping, the summing of motion, taps shorter than a frame, loss of focus, and which device
 * counts as in use. An event changes the device at once, while buttons and axes change with the
 * next frame.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/input.h"
#include "engine/input/sdl_desktop_input.h"
#include "support/test_world.h"

using testing_support::TestWorld;

namespace {

SDL_Event keyEvent(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    return e;
}

// The default position serves tests that care only about the button.
SDL_Event mouseButton(Uint8 button, bool down, int x = 10, int y = 20) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Position and movement are given separately, so a test can place the cursor with no movement at
// all, which must not count as using the mouse.
SDL_Event mouseMotion(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x, e.motion.y = y, e.motion.xrel = dx, e.motion.yrel = dy;
    return e;
}

struct DesktopInput : ::testing::Test {
    TestWorld t;
    eng::Input& input = t.world().service<eng::Input>();
    // Points at the source owned by the input service, so that send can reach it after the move.
    eng::SdlDesktopInput* desktop = nullptr;

    // Runs after the members above are initialised, so the world and its input service already
    // exist when the source is added.
    DesktopInput() {
        auto source = std::make_unique<eng::SdlDesktopInput>(input);
        desktop = source.get();
        input.addSource(std::move(source));
    }
    void send(const SDL_Event& e) { desktop->handleEvent(e); }
};

}  // namespace

TEST_F(DesktopInput, MapsKeysToTheGamesButtons) {
    // One key may hold several buttons: C holds both "Crouch" and "C", and all names listed must
    // go down and up together.
    struct Case {
        SDL_Keycode key;
        std::vector<const char*> buttons;
    };
    const Case cases[] = {
        {SDLK_LSHIFT, {"Fire2"}},    {SDLK_RSHIFT, {"Fire2"}},  {SDLK_SPACE, {"Jump"}},
        {SDLK_c, {"Crouch", "C"}},   {SDLK_r, {"Reload"}},      {SDLK_g, {"ThrowGrenade", "ThrowObject"}},
        {SDLK_v, {"Melee", "Mlee"}}, {SDLK_TAB, {"Inventory"}}, {SDLK_e, {"Action"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        send(keyEvent(c.key, true));
        t.frames(1);
        for (const char* b : c.buttons) {
            EXPECT_TRUE(input.buttonDown(b)) << b;
            EXPECT_TRUE(input.button(b)) << b;
        }
        // A second frame with no new event shows that the down edge lasts one frame while the key
        // is still held.
        t.frames(1);
        for (const char* b : c.buttons) EXPECT_FALSE(input.buttonDown(b)) << b;
        send(keyEvent(c.key, false));
        t.frames(1);
        for (const char* b : c.buttons) EXPECT_TRUE(input.buttonUp(b)) << b;
    }
}

TEST_F(DesktopInput, ReportsKeyCodes) {
    // Left Shift appears here and in the button test: one key event feeds both the key code and
    // the named button.
    const std::pair<SDL_Keycode, eng::Key> cases[] = {
        {SDLK_ESCAPE, eng::Key::Escape}, {SDLK_7, eng::Key::Alpha7},       {SDLK_q, eng::Key::Q},
        {SDLK_F5, eng::Key::F5},         {SDLK_LEFT, eng::Key::LeftArrow}, {SDLK_LSHIFT, eng::Key::LeftShift}};
    for (auto [sdl, key] : cases) {
        send(keyEvent(sdl, true));
        t.frames(1);
        EXPECT_TRUE(input.keyDown(key)) << SDL_GetKeyName(sdl);
        send(keyEvent(sdl, false));
        t.frames(1);
        EXPECT_TRUE(input.keyUp(key)) << SDL_GetKeyName(sdl);
    }
}

TEST_F(DesktopInput, MovesWithWasdOrTheArrows) {
    struct Case {
        std::vector<SDL_Keycode> held;
        float horizontal, vertical;
    };
    // Opposite keys cancel, so A with D gives 0. Two directions together give 1 and 1, with no
    // scaling of the diagonal.
    const Case cases[] = {
        {{SDLK_w}, 0, 1},
        {{SDLK_s}, 0, -1},
        {{SDLK_a}, -1, 0},
        {{SDLK_d}, 1, 0},
        {{SDLK_UP, SDLK_RIGHT}, 1, 1},
        {{SDLK_a, SDLK_d}, 0, 0},
        {{SDLK_LEFT, SDLK_DOWN}, -1, -1},
    };
    for (const Case& c : cases) {
        for (SDL_Keycode k : c.held) send(keyEvent(k, true));
        t.frames(1);
        EXPECT_EQ(input.axisRaw("Horizontal"), c.horizontal);
        EXPECT_EQ(input.axisRaw("Vertical"), c.vertical);
        // Everything is let go and a frame is run, so that the next case starts from rest.
        for (SDL_Keycode k : c.held) send(keyEvent(k, false));
        t.frames(1);
    }
}

TEST_F(DesktopInput, LooksWithTheMouseMotionOfEachFrameAndFiresAndAimsWithItsButtons) {
    // Motion within a frame is added up: 12 + 5 = 17 pixels at 0.1 each gives 1.7. Vertically -4 -
    // 2 = -6 gives 0.6, with the sign turned because SDL's y grows downwards. The position is
    // simply the last one sent.
    send(mouseMotion(100, 50, 12, -4));
    send(mouseMotion(105, 48, 5, -2));
    t.frames(1);
    EXPECT_FLOAT_EQ(input.axisRaw("Mouse X"), 1.7f);
    EXPECT_FLOAT_EQ(input.axisRaw("Mouse Y"), 0.6f);
    EXPECT_EQ(input.pointerPosition(), (eng::Vec2{105, 48}));
    t.frames(1);
    // The sum starts again each frame; otherwise the view would keep turning after the mouse
    // stops.
    EXPECT_EQ(input.axisRaw("Mouse X"), 0);
    send(mouseButton(SDL_BUTTON_LEFT, true));
    // One mouse button feeds two things: left is Fire1 and pointer 0, right is Aim and pointer 1.
    send(mouseButton(SDL_BUTTON_RIGHT, true));
    t.frames(1);
    EXPECT_TRUE(input.buttonDown("Fire1"));
    EXPECT_TRUE(input.button("Aim"));
    EXPECT_TRUE(input.pointerDown(0));
    EXPECT_TRUE(input.pointer(1));
    send(mouseButton(SDL_BUTTON_LEFT, false));
    t.frames(1);
    EXPECT_TRUE(input.buttonUp("Fire1"));
    EXPECT_TRUE(input.pointerUp(0));
}

TEST_F(DesktopInput, ReleasesEverythingWhenTheWindowLosesFocus) {
    send(keyEvent(SDLK_w, true));
    send(mouseButton(SDL_BUTTON_LEFT, true));
    t.frames(1);
    // No key-up or button-up is sent, since a window without focus may not receive them. Without
    // this release the game would go on walking and firing.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    send(focus);
    t.frames(1);
    EXPECT_EQ(input.axisRaw("Vertical"), 0);
    EXPECT_TRUE(input.buttonUp("Fire1"));
}

TEST_F(DesktopInput, ATapShorterThanAFrameGoesDownOnceAndTwoTapsInTwoFramesTwice) {
    struct Case {
        const char* what;
        SDL_Event down, up;
        // Reads the down edge for this case. The click must show both as a button and as a pointer
        // press.
        std::function<bool()> wentDown;
    };
    const Case cases[] = {
        {"Escape", keyEvent(SDLK_ESCAPE, true), keyEvent(SDLK_ESCAPE, false), [&] { return input.keyDown(eng::Key::Escape); }},
        {"C as Crouch", keyEvent(SDLK_c, true), keyEvent(SDLK_c, false), [&] { return input.buttonDown("Crouch"); }},
        {"left click as Fire1", mouseButton(SDL_BUTTON_LEFT, true), mouseButton(SDL_BUTTON_LEFT, false),
         [&] { return input.buttonDown("Fire1") && input.pointerDown(0); }},
    };
    for (const Case& c : cases) {
        for (int taps : {1, 2}) {
            SCOPED_TRACE(std::string(c.what) + " tapped " + std::to_string(taps));
            int downs = 0;
            // Presses are counted over four frames instead of being expected on a given one,
            // because a down and an up arriving together may need later frames to show. One tap
            // must count 1, and taps in two successive frames must count 2, neither lost nor
            // merged.
            for (int frame = 0; frame < 4; ++frame) {
                if (frame < taps) {
                    send(c.down);
                    send(c.up);
                }
                t.frames(1);
                downs += c.wentDown();
            }
            EXPECT_EQ(downs, taps);
        }
    }
}

TEST_F(DesktopInput, AKeyAClickOrAMotionMakesTheKeyboardAndMouseTheDeviceInUse) {
    struct Case {
        const char* what;
        SDL_Event event;
        bool takesOver;
    };
    const Case cases[] = {
        {"a key", keyEvent(SDLK_w, true), true},          {"a click", mouseButton(SDL_BUTTON_LEFT, true), true},
        {"a motion", mouseMotion(10, 10, 3, 0), true},    {"the cursor placed without moving", mouseMotion(10, 10, 0, 0), false},
        {"a key let go", keyEvent(SDLK_w, false), false},
    };
    for (const Case& c : cases) {
        // Each case starts from the gamepad, so a switch can only come from the event sent. No
        // frame is stepped, so the switch must happen while the event is handled.
        input.useDevice(eng::InputDevice::Gamepad);
        send(c.event);
        EXPECT_EQ(input.device() == eng::InputDevice::KeyboardMouse, c.takesOver) << c.what;
    }
}

TEST_F(DesktopInput, AKeyHeldDownRepeatsNoPress) {
    send(keyEvent(SDLK_c, true));
    t.frames(1);
    EXPECT_TRUE(input.buttonDown("Crouch"));
    SDL_Event repeat = keyEvent(SDLK_c, true);
    // SDL marks the key-downs it repeats for a held key with this flag. They must neither start a
    // new press nor let the button go.
    repeat.key.repeat = 1;
    for (int i = 0; i < 3; ++i) {
        send(repeat);
        t.frames(1);
        EXPECT_FALSE(input.buttonDown("Crouch"));
        EXPECT_TRUE(input.button("Crouch"));
    }
}
