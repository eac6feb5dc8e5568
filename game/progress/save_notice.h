#pragma once
#include "engine/core/describe.h"

namespace rotline {

// A line on the menu that tells the player, when the saved progress cannot be written
// (a read-only file or folder), that what they earn will not be kept. Hidden otherwise.
class SaveNotice : public eng::Component {
public:
    void onStart() override;

    static void describe(eng::Describe<SaveNotice>&) {}
};

}  // namespace rotline
