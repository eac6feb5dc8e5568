#pragma once
// The shipped level stands still while its briefing is up: a test that plays it closes
// the briefing first, by its button, as a player does.
#include "support/test_world.h"

namespace testing_support {

void closeBriefing(TestWorld& t);

}  // namespace testing_support
