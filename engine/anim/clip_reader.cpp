/*
 * Turns parsed JSON into clips and controllers, checking each field on the way. readClip and
 * readController each create one Problems, hand it down to the smaller readers, and return null if
 * its count is above zero at the end. The readers therefore keep going after many faults, so one
 * run can report several, and half-filled objects don't reach the caller. Order matters: a clip's
 * length is read before its tracks and events, and a controller's parameters and states before
 * whatever names them.
 */
#include "engine/anim/clip_reader.h"

#include <algorithm>
#include <cctype>

#include "engine/content/json_file.h"

namespace eng {

namespace {

using Json = nlohmann::json;

// Collects problems at JSON paths of one file.
struct Problems {
    // Both references belong to the caller and must outlive this object. count covers just the
    // problems reported through at, since errors may already hold other lines.
    const std::string& file;
    std::vector<std::string>& errors;
    std::size_t count = 0;

    void at(const JsonPointer& where, const std::string& what) {
        errors.push_back(errorLine(file, where, what));
        ++count;
    }
    // Every key of `object` must be one of `allowed`.
    bool onlyKeys(const Json& object, const JsonPointer& where, std::initializer_list<const char*> allowed) {
        if (!object.is_object()) {
            at(where, "expected an object");
            return false;
        }
        bool ok = true;
        // A structured binding can't be captured by a lambda before C++20, so name aliases key.
        // The loop doesn't stop at the first unknown key: {"a": 1, "b": 2} checked against "time"
        // gives two lines.
        for (const auto& [key, value] : object.items())
            if (std::none_of(allowed.begin(), allowed.end(), [&name = key](const char* a) { return name == a; })) {
                at(where / key, "unknown key '" + key + "'");
                ok = false;
            }
        return ok;
    }
};

// Accepts letters, digits and underscores with no digit in front: "_hit2" passes, "2hit" and
// "hit-2" don't. The casts are needed because isalnum and isdigit are undefined for negative char
// values.
bool isOperationName(const std::string& s) {
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// The empty path passes. Otherwise the segments between slashes must be non-empty, so "/Arm",
// "Arm/" and "Arm//Hand" fail, and a dot or # anywhere fails too, which also rules out "..".
bool isChildPath(const std::string& s) {
    if (s.empty()) return true;
    if (s.front() == '/' || s.back() == '/' || s.find("//") != std::string::npos) return false;
    return s.find('.') == std::string::npos && s.find('#') == std::string::npos;
}

// JSON null gives a filled optional with a default Value, while nullopt means a list or object,
// which can't be an argument. Integers are tested before numbers because is_number is true for
// both: 1 becomes an int, 1.0 a float.
std::optional<Value> readArgument(const Json& j) {
    if (j.is_null()) return Value{};
    if (j.is_boolean()) return Value{j.get<bool>()};
    if (j.is_number_integer()) return Value{j.get<int>()};
    if (j.is_number()) return Value{j.get<float>()};
    if (j.is_string()) return Value{j.get<std::string>()};
    return std::nullopt;
}

const std::pair<TrackProperty, const char*> kProperties[] = {{TrackProperty::Position, "position"},
                                                             {TrackProperty::Rotation, "rotation"},
                                                             {TrackProperty::Scale, "scale"},
                                                             {TrackProperty::Active, "active"}};

// Appends one track, or none when the property, a key's shape or a key's time is wrong. A bad path
// or curve is reported but the track is still appended; readClip then drops the whole clip.
void readTrack(const Json& j, const JsonPointer& at, float length, Clip& clip, Problems& problems) {
    if (!problems.onlyKeys(j, at, {"path", "property", "keys"})) return;
    Track track;
    if (j.contains("path")) {
        if (j["path"].is_string() && isChildPath(j["path"].get<std::string>())) track.path = j["path"];
        else problems.at(at / "path", "expected a child path such as \"Arm/Hand\" (\"\" for the object itself)");
    }
    const Json property = j.value("property", Json());
    // Comparing JSON values directly needs no type check: a missing property is null, and neither
    // null nor a number equals a string in the table.
    auto known =
        std::find_if(std::begin(kProperties), std::end(kProperties), [&](const auto& p) { return property == p.second; });
    if (known == std::end(kProperties)) {
        problems.at(at / "property", "expected one of position, rotation, scale, active");
        return;
    }
    track.property = known->first;
    const std::size_t channels = track.property == TrackProperty::Active ? 1 : 3;
    const Json keys = j.value("keys", Json());
    if (!keys.is_array() || keys.empty()) {
        problems.at(at / "keys", "expected a list of keys");
        return;
    }
    // Keys are [time, x, y, z] (or [time, on] for active): one curve per channel.
    std::array<Json, 3> perChannel;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const Json& k = keys[i];
        bool shape = k.is_array() && k.size() == channels + 1 && k[0].is_number();
        // Having shape in the loop condition stops at the first bad entry and keeps k[c] from
        // being read when k isn't a list. Active accepts numbers as well as true and false.
        for (std::size_t c = 1; shape && c < k.size(); ++c) shape = k[c].is_number() || (channels == 1 && k[c].is_boolean());
        if (!shape) {
            problems.at(at / "keys" / i, channels == 1 ? "expected [time, true|false]" : "expected [time, x, y, z]");
            return;
        }
        float time = k[0].get<float>();
        // A key may sit exactly on the end, and the small margin lets through a time that rounding
        // put just above length.
        if (time < 0 || time > length + 1e-6f) {
            problems.at(at / "keys" / i / 0, "key time outside the clip's length");
            return;
        }
        // Splits each key into [time, value] pairs, the form handed to readCurve. Keys [0, 1, 2,
        // 3] and [0.5, 4, 5, 6] leave [[0, 1], [0.5, 4]] in channel 0 and [[0, 2], [0.5, 5]] in
        // channel 1. For active, true and false become 1 and 0.
        for (std::size_t c = 0; c < channels; ++c)
            perChannel[c].push_back({time, k[c + 1].is_boolean() ? (k[c + 1].get<bool>() ? 1.0f : 0.0f) : k[c + 1].get<float>()});
    }
    for (std::size_t c = 0; c < channels; ++c) {
        std::string error;
        if (auto curve = readCurve(perChannel[c], error)) track.curves[c] = std::move(*curve);
        else problems.at(at / "keys", error);
    }
    clip.tracks.push_back(std::move(track));
}

void readEvent(const Json& j, const JsonPointer& at, float length, Clip& clip, Problems& problems) {
    if (!problems.onlyKeys(j, at, {"time", "op", "arg"})) return;
    ClipEvent event;
    if (j.contains("time") && j["time"].is_number() && j["time"].get<float>() >= 0 && j["time"].get<float>() <= length)
        event.time = j["time"];
    else problems.at(at / "time", "expected a time within the clip's length");
    if (j.contains("op") && j["op"].is_string() && isOperationName(j["op"])) event.op = j["op"];
    else problems.at(at / "op", "expected an operation name");
    if (j.contains("arg")) {
        if (auto arg = readArgument(j["arg"])) event.arg = *arg;
        else problems.at(at / "arg", "expected a number, text or true/false");
    }
    clip.events.push_back(std::move(event));
}

}  // namespace

std::shared_ptr<const Clip> readClip(const Json& document, const std::string& name, const std::string& file,
                                     std::vector<std::string>& errors) {
    Problems problems{file, errors};
    if (!problems.onlyKeys(document, JsonPointer(), {"length", "wrap", "tracks", "events"})) return nullptr;
    auto clip = std::make_shared<Clip>();
    clip->name = name;
    const Json length = document.value("length", Json());
    // The list readers compare times with clip->length, so it must be set before they run. If the
    // document's length is wrong, Clip's own initial length stands in for those checks.
    if (length.is_number() && length.get<float>() > 0) clip->length = length;
    else problems.at(JsonPointer("/length"), "expected a length in seconds above 0");
    if (document.contains("wrap")) {
        const Json& wrap = document["wrap"];
        auto known = std::find_if(std::begin(EnumNames<WrapMode>::values), std::end(EnumNames<WrapMode>::values),
                                  [&](const auto& p) { return wrap == p.second; });
        if (known != std::end(EnumNames<WrapMode>::values)) clip->wrap = known->first;
        else problems.at(JsonPointer("/wrap"), "expected one of once, loop, clamp");
    }
    auto list = [&](const char* key, auto read) {
        if (!document.contains(key)) return;
        const JsonPointer at = JsonPointer() / key;
        if (!document[key].is_array()) return problems.at(at, "expected a list");
        for (std::size_t i = 0; i < document[key].size(); ++i) read(document[key][i], at / i, clip->length, *clip, problems);
    };
    list("tracks", readTrack);
    list("events", readEvent);
    // Puts events in time order whatever the file's order; being stable, the sort keeps events
    // with equal times as the file has them.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    if (problems.count > 0) return nullptr;
    return clip;
}

namespace {

void readParameters(const Json& j, Controller& c, Problems& problems) {
    const JsonPointer at("/parameters");
    if (!j.is_object()) return problems.at(at, "expected an object of name: bool|trigger|float");
    for (const auto& [name, kind] : j.items()) {
        if (kind == "bool") c.parameters[name] = ParameterKind::Bool;
        else if (kind == "trigger") c.parameters[name] = ParameterKind::Trigger;
        else if (kind == "float") c.parameters[name] = ParameterKind::Float;
        else problems.at(at / name, "expected bool, trigger or float");
    }
}

// Object items come out sorted by key in nlohmann::json, so c.states is in name order, not file
// order: with "walk" before "idle" in the file, idle is still at index 0. The entry index counts
// in this order.
void readStates(const Json& j, Controller& c, const ClipLookup& lookup, Problems& problems) {
    const JsonPointer at("/states");
    if (!j.is_object() || j.empty()) return problems.at(at, "expected an object of state name: {clip, speed}");
    for (const auto& [name, state] : j.items()) {
        if (!problems.onlyKeys(state, at / name, {"clip", "speed"})) continue;
        ControllerState s{name, nullptr, 1};
        if (state.contains("clip") && state["clip"].is_string()) {
            std::vector<std::string> clipErrors;
            s.clip = lookup(state["clip"], clipErrors);
            if (!s.clip) problems.at(at / name / "clip", "unknown clip '" + state["clip"].get<std::string>() + "'");
            for (auto& e : clipErrors) problems.errors.push_back(std::move(e));
        } else {
            problems.at(at / name / "clip", "expected a clip name");
        }
        if (state.contains("speed")) {
            if (state["speed"].is_number()) s.speed = state["speed"];
            else problems.at(at / name / "speed", "expected a number");
        }
        // Added even with a bad clip or speed, so that transitions naming this state don't cause
        // further errors.
        c.states.push_back(std::move(s));
    }
}

// The parameter's kind decides which tests are allowed, so c.parameters must be filled first. For
// a float, {"param": "speed", "greater": 0.1} becomes Greater with threshold 0.1; for a bool,
// {"param": "idle", "is": false} becomes IsFalse.
void readCondition(const Json& j, const JsonPointer& at, const Controller& c, Transition& t, Problems& problems) {
    if (!problems.onlyKeys(j, at, {"param", "is", "greater", "less"})) return;
    Condition cond;
    cond.parameter = j.value("param", "");
    auto kind = c.parameters.find(cond.parameter);
    if (kind == c.parameters.end()) return problems.at(at / "param", "unknown parameter '" + cond.parameter + "'");
    if (kind->second == ParameterKind::Float) {
        bool greater = j.contains("greater"), less = j.contains("less");
        const char* key = greater ? "greater" : "less";
        // greater == less is true when both or neither is given. It must come first: j is const,
        // and reading a missing key from a const object with [] is undefined.
        if (greater == less || !j[key].is_number() || j.contains("is"))
            return problems.at(at, "a float parameter takes exactly one of \"greater\" or \"less\" with a number");
        cond.test = greater ? Condition::Test::Greater : Condition::Test::Less;
        cond.threshold = j[key];
    } else {
        if (j.contains("greater") || j.contains("less")) return problems.at(at, "only float parameters compare with numbers");
        if (kind->second == ParameterKind::Trigger && j.contains("is"))
            return problems.at(at / "is", "a trigger has no value to test");
        if (j.contains("is") && !j["is"].is_boolean()) return problems.at(at / "is", "expected true or false");
        // Without "is" the test is IsTrue, the only one a trigger can get.
        cond.test = j.value("is", true) ? Condition::Test::IsTrue : Condition::Test::IsFalse;
    }
    t.conditions.push_back(std::move(cond));
}

void readTransition(const Json& j, const JsonPointer& at, const Controller& c, Problems& problems, std::vector<Transition>& out) {
    if (!problems.onlyKeys(j, at, {"from", "to", "when", "exitTime", "blend"})) return;
    Transition t;
    const std::string from = j.value("from", "");
    // For "any", t.from stays unset. An unknown name is still stored, so the exit time check at
    // the end doesn't take the transition for one from any state.
    if (from != "any") {
        if (!c.state(from)) problems.at(at / "from", "unknown state '" + from + "' (or \"any\")");
        t.from = from;
    }
    t.to = j.value("to", "");
    if (!c.state(t.to)) problems.at(at / "to", "unknown state '" + t.to + "'");
    if (j.contains("when")) {
        if (!j["when"].is_array()) problems.at(at / "when", "expected a list of conditions");
        else
            for (std::size_t i = 0; i < j["when"].size(); ++i) readCondition(j["when"][i], at / "when" / i, c, t, problems);
    }
    if (j.contains("exitTime")) {
        if (j["exitTime"].is_number() && j["exitTime"].get<float>() >= 0) t.exitTime = j["exitTime"];
        else problems.at(at / "exitTime", "expected a number of passes (1 = the clip's end)");
    }
    if (j.contains("blend")) {
        if (j["blend"].is_number() && j["blend"].get<float>() >= 0) t.blend = j["blend"];
        else problems.at(at / "blend", "expected seconds, 0 or more");
    }
    if (!j.contains("when") && !t.exitTime) problems.at(at, "a transition needs conditions or an exit time");
    if (!t.from && t.exitTime) problems.at(at / "exitTime", "a transition from any state has no exit time");
    out.push_back(std::move(t));
}

}  // namespace

std::shared_ptr<const Controller> readController(const Json& document, const std::string& name, const std::string& file,
                                                 const ClipLookup& clip, std::vector<std::string>& errors) {
    Problems problems{file, errors};
    if (!problems.onlyKeys(document, JsonPointer(), {"parameters", "defaults", "states", "entry", "transitions"})) return nullptr;
    auto c = std::make_shared<Controller>();
    c->name = name;
    if (document.contains("parameters")) readParameters(document["parameters"], *c, problems);
    // A missing "states" arrives as null and is refused there, while parameters, defaults and
    // transitions may be left out.
    readStates(document.value("states", Json()), *c, clip, problems);
    if (document.contains("defaults")) {
        const JsonPointer at("/defaults");
        for (const auto& [param, value] : document["defaults"].items()) {
            auto kind = c->parameters.find(param);
            if (kind == c->parameters.end()) problems.at(at / param, "unknown parameter '" + param + "'");
            else if (kind->second == ParameterKind::Bool && value.is_boolean()) c->defaults[param] = value.get<bool>();
            else if (kind->second == ParameterKind::Float && value.is_number()) c->defaults[param] = value;
            else problems.at(at / param, "expected a value of the parameter's kind");
        }
    }
    const std::string entry = document.value("entry", "");
    // Stored as an index, by subtracting the start of the array from the pointer that state()
    // returns. This relies on the pointer being into c->states, which doesn't change after
    // readStates.
    if (const ControllerState* s = c->state(entry)) c->entry = static_cast<std::size_t>(s - c->states.data());
    else problems.at(JsonPointer("/entry"), "expected the name of the state to start in");
    if (document.contains("transitions")) {
        const JsonPointer at("/transitions");
        if (!document["transitions"].is_array()) problems.at(at, "expected a list");
        else
            for (std::size_t i = 0; i < document["transitions"].size(); ++i)
                readTransition(document["transitions"][i], at / i, *c, problems, c->transitions);
    }
    if (problems.count > 0) return nullptr;
    return c;
}

}  // namespace eng
