#pragma once
// Timed sequences on C++20 coroutines. A sequence belongs to the component that
// started it: the engine resumes it after onFrame and destroys it with its owner.
// Every wait names its clock: wait() is scaled game time, waitReal() is unscaled.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace eng {

using SequenceId = std::uint64_t;

enum class WaitKind { None, Scaled, Real, Frame, Until };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double deadline = 0;
    std::uint64_t frame = 0;  // the frame the wait began in; nothing resumes in that same frame
    std::function<bool()> predicate;
};

class Sequence {
public:
    struct promise_type {
        WaitState wait;
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Sequence() { destroy(); }

    bool done() const { return !handle_ || handle_.done(); }
    // True when the current wait is over (checked once per frame by the owner).
    bool ready(double scaledNow, double realNow, std::uint64_t frame) const;
    // Runs to the next co_await; rethrows what the body threw.
    void resume();

private:
    void destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
struct Suspend {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

detail::Suspend wait(double seconds);      // scaled time: a time scale of 0 holds it
detail::Suspend waitReal(double seconds);  // unscaled time
detail::Suspend nextFrame();
detail::Suspend until(std::function<bool()> predicate);

}  // namespace eng
