#pragma once
// A process ended as a crash or a pulled plug ends the game: a child runs the work, says
// when it has got far enough, and is killed with SIGKILL a moment later.
#include <chrono>
#include <functional>

namespace testing_support {

struct KilledChild {
    bool ready = false;   // the child said it had got far enough
    bool killed = false;  // and it died of the kill, not of its own accord
};

// `work` runs in a forked child and calls `ready` once; a child whose work returns waits
// to be killed. The kill comes `delay` after the child is ready.
KilledChild killWhenReady(const std::function<void(const std::function<void()>& ready)>& work,
                          std::chrono::microseconds delay = {});

// For the child: holds everything it has open, as it stands, until the kill.
[[noreturn]] void waitToBeKilled();

}  // namespace testing_support
