#pragma once
// A component that writes every hook it receives into a shared trace, so tests can
// compare the exact order of calls.
#include <string>
#include <vector>

#include "engine/core/describe.h"

namespace testing_support {

inline std::vector<std::string>& trace() {
    static std::vector<std::string> lines;
    return lines;
}

struct Tracer : eng::Component {
    std::string label;    // the object's name when empty
    bool frames = false;  // also trace the per-frame hooks

    static void describe(eng::Describe<Tracer>& d) { d.field("label", &Tracer::label).op("ping", &Tracer::ping); }
    void ping() { note("ping"); }
    void note(const std::string& what) { trace().push_back((label.empty() ? name() : label) + "." + what); }

    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void onStart() override { note("start"); }
    void onFrame() override {
        if (frames) note("frame");
    }
    void onPhysicsStep() override {
        if (frames) note("physics");
    }
    void onLateFrame() override {
        if (frames) note("late");
    }
    void onDestroy() override { note("destroy"); }
};

}  // namespace testing_support
