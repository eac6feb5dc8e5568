#pragma once
#include "engine/core/world.h"

namespace eng {

// The game asks to end; the application loop ends after the current frame.
class QuitRequest : public Service {
public:
    explicit QuitRequest(World&) {}
    void request();
    bool requested() const { return requested_; }

private:
    bool requested_ = false;
};

void quitApplication();

}  // namespace eng
