#pragma once
// Animation data as shipped in content/anim: clips (curves on an object's transforms
// and active flags, plus timed events) and the state machines of animators.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/core/asset_ref.h"
#include "engine/core/value.h"

namespace eng {

enum class WrapMode { Once, Loop, Clamp };  // Clamp holds the last pose and keeps playing
template <>
struct EnumNames<WrapMode> {
    static constexpr std::pair<WrapMode, const char*> values[] = {
        {WrapMode::Once, "once"}, {WrapMode::Loop, "loop"}, {WrapMode::Clamp, "clamp"}};
};

enum class TrackProperty { Position, Rotation, Scale, Active };

// Curves on one transform below the animated object ("" is the object itself).
struct Track {
    std::string path;
    TrackProperty property = TrackProperty::Position;
    std::array<AnimationCurve, 3> curves;  // x, y, z (rotation in Euler degrees); Active uses x
};

// Calls the operation on the animated object's components when playback passes `time`.
struct ClipEvent {
    float time = 0;
    std::string op;
    Value arg;
};

struct Clip {
    std::string name;
    float length = 0;
    WrapMode wrap = WrapMode::Once;
    std::vector<Track> tracks;
    std::vector<ClipEvent> events;  // by time
};

enum class ParameterKind { Bool, Trigger, Float };

struct Condition {
    enum class Test { IsTrue, IsFalse, Greater, Less };
    std::string parameter;
    Test test = Test::IsTrue;
    float threshold = 0;
};

struct Transition {
    std::optional<std::string> from;  // none: from any state
    std::string to;
    std::vector<Condition> conditions;
    std::optional<float> exitTime;  // in passes of the source state's clip (1 = its end)
    float blend = 0.25f;            // seconds of cross-fade
};

struct ControllerState {
    std::string name;
    std::shared_ptr<const Clip> clip;
    float speed = 1;
};

struct Controller {
    std::string name;
    std::map<std::string, ParameterKind, std::less<>> parameters;
    std::map<std::string, float, std::less<>> defaults;  // initial values (bools as 0/1)
    std::vector<ControllerState> states;
    std::size_t entry = 0;
    std::vector<Transition> transitions;

    const ControllerState* state(std::string_view n) const {
        for (const auto& s : states)
            if (s.name == n) return &s;
        return nullptr;
    }
};

struct ClipKind {
    static constexpr const char* prefix = "clip";
    static std::string check(const std::string& name);
};
struct ControllerKind {
    static constexpr const char* prefix = "controller";
    static std::string check(const std::string& name);
};
using ClipRef = AssetRef<ClipKind>;
using ControllerRef = AssetRef<ControllerKind>;

}  // namespace eng
