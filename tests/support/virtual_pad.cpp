/*
 * Feeds SDL events from a virtual pad to a gamepad source in the world's input layer, emptying the
 * queue before each frame that run advances.
 */
#include "support/virtual_pad.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"

namespace testing_support {

VirtualPad::VirtualPad(eng::World& world) {
    eng::Input& input = world.service<eng::Input>();
    auto source = std::make_unique<eng::SdlGamepadInput>(input);
    source_ = source.get();
    input.addSource(std::move(source));
    source_->open();
    plugIn();
}

void VirtualPad::plugIn() {
    std::string problem;
    ASSERT_TRUE(pad_.plugIn(problem)) << problem;
    pump();
}

void VirtualPad::unplug() {
    pad_.unplug();
    pump();
}

void VirtualPad::run(TestWorld& t, double seconds) {
    // Part of a frame counts as a whole one: 0.05 s runs three frames, at 0, 0.02 and 0.04.
    for (double at = 0; at < seconds; at += TestWorld::kFrame) {
        pump();
        t.frames(1);
    }
}

void VirtualPad::pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) source_->handleEvent(e);
}

}  // namespace testing_support
