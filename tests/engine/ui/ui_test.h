#pragma once
// A test world with the UI classes under their scene names, and a component that
// records what bindings call on it.
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/describe.h"
#include "engine/scene/scene_file.h"
#include "engine/ui/register_ui.h"
#include "support/test_world.h"

namespace ui_test {

struct Receiver : eng::Component {
    std::vector<std::string> calls;

    static void describe(eng::Describe<Receiver>& d) {
        d.op("ping", &Receiver::ping)
            .op("count", &Receiver::count)
            .op("scale", &Receiver::scale)
            .op("flag", &Receiver::flag)
            .op("say", &Receiver::say)
            .op("pick", &Receiver::pick)
            .op("fail", &Receiver::fail);
    }
    void ping() { calls.push_back("ping"); }
    void count(int n) { calls.push_back("count " + std::to_string(n)); }
    void scale(float f) { calls.push_back("scale " + std::to_string(f).substr(0, 4)); }
    void flag(bool b) { calls.push_back(b ? "flag true" : "flag false"); }
    void say(std::string s) { calls.push_back("say " + s); }
    void pick(eng::SceneObject* o) { calls.push_back("pick " + (o ? o->name : std::string("nothing"))); }
    void fail() { throw std::runtime_error("boom"); }
};

struct UiWorld : testing_support::TestWorld {
    UiWorld() {
        eng::ui::registerUiComponents(eng::Registry::instance());
        eng::Registry::instance().add<Receiver>("TestReceiver");
    }

    // Reads a scene from the JSON text of its objects list and makes it the active scene.
    eng::Scene& load(const std::string& name, const std::string& objects) {
        std::vector<std::string> errors;
        nlohmann::json document = {{"name", name}, {"objects", nlohmann::json::parse(objects)}};
        auto scene = eng::readScene(document, name + ".json", errors);
        if (!scene) throw std::runtime_error(errors.empty() ? "no scene" : errors.front());
        eng::Scene& added = world().addScene(std::move(scene));
        world().setActiveScene(added);
        return added;
    }
    Receiver& receiver(const std::string& path) { return *world().find(path)->getComponent<Receiver>(); }
};

}  // namespace ui_test
