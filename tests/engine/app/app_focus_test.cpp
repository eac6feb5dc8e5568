// The game losing the player, from SDL's window and app events to the sound heard.
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "engine/app/app_focus.h"
#include "engine/app/window.h"
#include "engine/audio/audio.h"
#include "support/test_world.h"
#include "support/xvfb.h"

namespace {

// Everything but the type and the window event's kind stays zero, so a decision made from these
// events rests on those two.
SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event appEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// The listener's gain as a device would be told it.
class GainOutput : public eng::NullOutput {
public:
    // Starts at a value no volume has, so a gain that was never delivered can't pass for a muted
    // 0.
    float gain = -1;
    void setListener(eng::Vec3, eng::Quat, float volume) override { gain = volume; }
};

}  // namespace

TEST(AppFocus, WindowAndAppEventsSayWhetherTheGameHasThePlayer) {
    struct Case {
        SDL_Event event;
        // Empty when the event says nothing about focus, as with a resize or a key press; the
        // caller then keeps the state it has.
        std::optional<bool> focused;
    };
    for (const Case& c :
         {Case{windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), false}, Case{windowEvent(SDL_WINDOWEVENT_MINIMIZED), false},
          Case{windowEvent(SDL_WINDOWEVENT_HIDDEN), false}, Case{windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), true},
          Case{windowEvent(SDL_WINDOWEVENT_RESIZED), std::nullopt}, Case{appEvent(SDL_APP_WILLENTERBACKGROUND), false},
          Case{appEvent(SDL_APP_DIDENTERFOREGROUND), true}, Case{appEvent(SDL_KEYDOWN), std::nullopt}}) {
        SCOPED_TRACE(c.event.type);
        EXPECT_EQ(eng::focusAfter(c.event), c.focused);
    }
}

TEST(AppFocus, ALossMutesTheGameAndCountsAndTheReturnGivesThePlayersVolumeBack) {
    testing_support::TestWorld t;
    eng::Audio& audio = t.world().service<eng::Audio>();
    auto output = std::make_unique<GainOutput>();
    // Taken before the move, which leaves the pointer null. The audio service keeps the object
    // alive afterwards.
    GainOutput& heard = *output;
    audio.setOutput(std::move(output));
    audio.setVolume(0.6f);
    eng::AppFocus& focus = t.world().service<eng::AppFocus>();

    focus.setFocused(false);
    focus.setFocused(false);  // minimised after losing the focus: still one loss
    // The gain reaches the output when a frame runs, not inside setFocused.
    t.frames(1);
    EXPECT_EQ(heard.gain, 0);
    EXPECT_EQ(focus.losses(), 1);
    focus.setFocused(true);
    t.frames(1);
    EXPECT_FLOAT_EQ(heard.gain, 0.6f);
    // Muting goes on beside the player's volume and doesn't overwrite it, which is how 0.6 can
    // come back.
    EXPECT_EQ(audio.volume(), 0.6f);
    focus.setFocused(false);
    EXPECT_EQ(focus.losses(), 2);
}

// SDL's own queue, pumped by a real window on an X server of the case's own.
void loseTheWindowsFocus() {
    testing_support::TestWorld t;
    std::string problem;
    bool lost = false;
    {
        testing_support::Xvfb xvfb(320, 180);
        // Has to be set before the window opens, because SDL reads DISPLAY when it connects to the
        // server.
        setenv("DISPLAY", xvfb.display().c_str(), 1);
        auto& window = t.world().service<eng::Window>();
        if (xvfb.running() && window.open({"test", 320, 180, false}, problem)) {
            t.frames(1);
            SDL_Event e = windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
            SDL_PushEvent(&e);
            // The frame pumps SDL's queue, and that carries the pushed event to the focus service.
            t.frames(1);
            eng::AppFocus& focus = t.world().service<eng::AppFocus>();
            // One loss or more, as a real window may receive focus events from the server besides
            // the pushed one.
            lost = !focus.focused() && focus.losses() >= 1 && t.world().service<eng::Audio>().muted();
        } else {
            problem = xvfb.running() ? problem : xvfb.reason();
        }
        // Closed inside the block, while the X server it is connected to still runs.
        window.close();
    }
    std::fprintf(stderr, "%s\n", lost ? "focus lost" : ("not lost: " + problem).c_str());
    std::fflush(stderr);
    // Ends the process at once without running destructors or exit handlers, so the code reported
    // is the test's own result.
    _exit(lost ? 0 : 1);
}

TEST(AppFocus, TheWindowsPumpPassesAFocusLossOn) {
    // This style starts the test program afresh for the child instead of only forking, so the
    // child doesn't inherit a process whose other threads are gone.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Both must hold: exit code 0 and "focus lost" on stderr.
    EXPECT_EXIT(loseTheWindowsFocus(), testing::ExitedWithCode(0), "focus lost");
}
