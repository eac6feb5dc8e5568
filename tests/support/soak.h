#pragma once
// Tests that double as soaks: a size that fits CI, the full one when ROTLINE_SOAK is
// set (scripts/soak), and their results as `figure NAME VALUE UNIT` lines.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace testing_support {

inline int soakSize(int ci, int full) { return std::getenv("ROTLINE_SOAK") ? full : ci; }

inline void figure(const std::string& name, double value, const std::string& unit) {
    std::printf("figure %s %g %s\n", name.c_str(), value, unit.c_str());
    std::fflush(stdout);
}

}  // namespace testing_support
