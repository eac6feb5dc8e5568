/*
 * Switches the sound object on, then hides the cover's own object.
 */
#include "game/progress/black_screen.h"

namespace rotline {

void BlackScreen::off() {
    Audio->setActive(true);
    object().setActive(false);
}

}  // namespace rotline
