#include "support/briefing.h"

#include <gtest/gtest.h>

#include "engine/ui/ui_taps.h"

namespace testing_support {

void closeBriefing(TestWorld& t) {
    // The briefing comes up with the level's first frames.
    for (int frame = 0; frame < 50 && !eng::ui::canTap(t.world(), "op:btnCloseBriefing"); ++frame) t.frames(1);
    EXPECT_TRUE(eng::ui::tapButton(t.world(), "op:btnCloseBriefing")) << "the briefing's button is in view";
    t.frames(1);
}

}  // namespace testing_support
