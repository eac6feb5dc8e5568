#pragma once
// A private X server for tests that need a display: Xvfb picks a free display number
// itself (-displayfd). When it cannot start, `reason()` says why and the test skips.
#include <string>

#include <sys/types.h>

namespace testing_support {

class Xvfb {
public:
    Xvfb(int width = 1280, int height = 720);
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    bool running() const { return !display_.empty(); }
    const std::string& display() const { return display_; }  // ":N"
    const std::string& reason() const { return reason_; }

private:
    pid_t pid_ = -1;
    std::string display_;
    std::string reason_;
};

}  // namespace testing_support
