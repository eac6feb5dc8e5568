/*
 * Feeds faulty clip and controller documents to their readers and checks that each is refused with
 * a message saying where the fault is. The two helpers parse the text, expect no result and hand
 * back the errors. Each test then looks for the expected location in the first of them. A location
 * is the file name followed by the JSON path, with array positions counted from 0.
 */
#include <gtest/gtest.h>

#include "engine/anim/clip_reader.h"

namespace {

using Json = nlohmann::json;

std::vector<std::string> clipErrors(const char* text) {
    std::vector<std::string> errors;
    EXPECT_EQ(eng::readClip(Json::parse(text), "bad", "bad.json", errors), nullptr) << text;
    return errors;
}

// Runs the controller reader with a clip lookup of its own, so that no clip files are needed.
std::vector<std::string> controllerErrors(const char* text) {
    std::vector<std::string> errors;
    auto known = [](const std::string& name, std::vector<std::string>&) -> std::shared_ptr<const eng::Clip> {
        // Only idle exists. A null result is how the lookup says that a clip is unknown, and the
        // reader turns it into an error at the state's clip.
        if (name != "idle") return nullptr;
        return std::make_shared<eng::Clip>(eng::Clip{"idle", 1, eng::WrapMode::Loop, {}, {}});
    };
    EXPECT_EQ(eng::readController(Json::parse(text), "bad", "bad.json", known, errors), nullptr) << text;
    return errors;
}

}  // namespace

TEST(ClipFiles, AreRefusedWithTheFileAndJsonPathOfEachFault) {
    struct Case {
        const char* text;
        // Part of the expected message, so the wording after it is free to change.
        const char* where;
    };
    // Each document has a single fault, so the first error must be about it. A position key is a
    // time and three numbers, which makes [0, 0, 0] one short and faults the key as a whole. The
    // scale key has the right size, but its time of 2 lies beyond the length of 1, so the path
    // goes one level deeper to element 0.
    const Case cases[] = {
        {R"({"length": 0})", "bad.json: /length:"},
        {R"({"length": 1, "speed": 2})", "bad.json: /speed: unknown key"},
        {R"({"length": 1, "wrap": "bounce"})", "bad.json: /wrap:"},
        {R"({"length": 1, "tracks": [{"property": "colour", "keys": [[0, 1]]}]})", "bad.json: /tracks/0/property:"},
        {R"({"length": 1, "tracks": [{"path": "../up", "property": "position", "keys": [[0, 0, 0, 0]]}]})", "/tracks/0/path:"},
        {R"({"length": 1, "tracks": [{"property": "position", "keys": [[0, 0, 0]]}]})", "/tracks/0/keys/0:"},
        {R"({"length": 1, "tracks": [{"property": "scale", "keys": [[2, 1, 1, 1]]}]})", "/tracks/0/keys/0/0: key time outside"},
        {R"({"length": 1, "events": [{"time": 0.5, "op": "do it"}]})", "bad.json: /events/0/op:"},
        {R"({"length": 1, "events": [{"time": 3, "op": "go"}]})", "bad.json: /events/0/time:"},
        {R"({"length": 1, "events": [{"time": 0, "op": "go", "arg": [1]}]})", "bad.json: /events/0/arg:"},
    };
    for (const Case& c : cases) {
        auto errors = clipErrors(c.text);
        // Stops here if there are no errors, since front() on an empty vector is undefined.
        ASSERT_FALSE(errors.empty()) << c.text;
        EXPECT_NE(errors.front().find(c.where), std::string::npos) << errors.front();
    }
}

TEST(ControllerFiles, AreRefusedWithTheFileAndJsonPathOfEachFault) {
    struct Case {
        const char* text;
        const char* where;
    };
    // The cases with an unknown from or to carry an exitTime, so that the state name is their only
    // fault. The one with neither exitTime nor conditions is refused for that alone. A float
    // parameter can't be tested with "is": true, and a trigger can't be given a default.
    const Case cases[] = {
        {R"({"entry": "idle", "states": {"idle": {"clip": "nothing"}}})", "bad.json: /states/idle/clip: unknown clip"},
        {R"({"entry": "run", "states": {"idle": {"clip": "idle"}}})", "bad.json: /entry:"},
        {R"({"entry": "idle", "parameters": {"x": "int"}, "states": {"idle": {"clip": "idle"}}})", "bad.json: /parameters/x:"},
        {R"({"entry": "idle", "states": {"idle": {"clip": "idle"}},
             "transitions": [{"from": "idle", "to": "idle", "when": [{"param": "ghost"}]}]})",
         "bad.json: /transitions/0/when/0/param: unknown parameter 'ghost'"},
        {R"({"entry": "idle", "states": {"idle": {"clip": "idle"}},
             "transitions": [{"from": "sleep", "to": "idle", "exitTime": 1}]})",
         "bad.json: /transitions/0/from: unknown state"},
        {R"({"entry": "idle", "states": {"idle": {"clip": "idle"}},
             "transitions": [{"from": "idle", "to": "run", "exitTime": 1}]})",
         "bad.json: /transitions/0/to: unknown state"},
        {R"({"entry": "idle", "states": {"idle": {"clip": "idle"}}, "transitions": [{"from": "idle", "to": "idle"}]})",
         "bad.json: /transitions/0: a transition needs"},
        {R"({"entry": "idle", "parameters": {"s": "float"}, "states": {"idle": {"clip": "idle"}},
             "transitions": [{"from": "idle", "to": "idle", "when": [{"param": "s", "is": true}]}]})",
         "bad.json: /transitions/0/when/0:"},
        {R"({"entry": "idle", "parameters": {"t": "trigger"}, "states": {"idle": {"clip": "idle"}}, "defaults": {"t": true}})",
         "bad.json: /defaults/t:"},
    };
    for (const Case& c : cases) {
        auto errors = controllerErrors(c.text);
        ASSERT_FALSE(errors.empty()) << c.text;
        // The whole message is printed on failure, which shows what the reader faulted instead.
        EXPECT_NE(errors.front().find(c.where), std::string::npos) << errors.front();
    }
}
