/*
 * Decides when a suspended sequence may go on and runs it to its next wait. The timed waits fix
 * their deadline from the clock when they are called; co_await then stamps the state with the
 * frame and stores it in the promise, where ready() reads it and resume() clears it.
 */
#include "engine/core/sequence.h"

#include "engine/core/time.h"

namespace eng {

namespace {
// Sums of frame durations drift by an ulp or two; a wait of 0.2 s must end on the
// frame whose clock reads 0.2.
constexpr double kClockSlack = 1e-6;
}

// A wait stamped in frame 7 is not ready before frame 8, even wait(0).
bool Sequence::ready(double scaledNow, double realNow, std::uint64_t frame) const {
    const WaitState& w = handle_.promise().wait;
    if (frame <= w.frame) return false;
    switch (w.kind) {
        case WaitKind::None:
        case WaitKind::Frame: return true;
        case WaitKind::Scaled: return scaledNow + kClockSlack >= w.deadline;
        case WaitKind::Real: return realNow + kClockSlack >= w.deadline;
        case WaitKind::Until: return w.predicate && w.predicate();
    }
    return true;
}

void Sequence::resume() {
    // Cleared first, since the body stores its next wait when it suspends again.
    handle_.promise().wait = {};
    handle_.resume();
    if (auto error = handle_.promise().error) {
        handle_.promise().error = nullptr;
        std::rethrow_exception(error);
    }
}

void detail::Suspend::await_suspend(Sequence::Handle h) {
    state.frame = Time::frameCount();
    h.promise().wait = std::move(state);
}

detail::Suspend wait(double seconds) { return {{WaitKind::Scaled, Time::time() + seconds, 0, {}}}; }
detail::Suspend waitReal(double seconds) { return {{WaitKind::Real, Time::realTime() + seconds, 0, {}}}; }
detail::Suspend nextFrame() { return {{WaitKind::Frame, 0, 0, {}}}; }
detail::Suspend until(std::function<bool()> predicate) { return {{WaitKind::Until, 0, 0, std::move(predicate)}}; }

}  // namespace eng
