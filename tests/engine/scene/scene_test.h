/*
 * Gives each scene test its own world and its own temporary content folder. The constructor points
 * the world at that folder and registers the component types under the names the JSON uses. A test
 * then writes files, loads them and compares the hook trace, which outlives a single test and so
 * is cleared first.
 */
#pragma once
// Components with one field of each kind, and a content folder of JSON files the
// test writes, for the scene tests.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "../core/trace.h"
#include "engine/content/paths.h"
#include "engine/core/describe.h"
#include "engine/scene/templates.h"
#include "support/test_world.h"

namespace scene_test {

enum class Mood { Calm, Angry };

}  // namespace scene_test

// Has to come before Gauge::describe, where the mood field needs these names. Files then say
// "Angry", not a number.
template <>
struct eng::EnumNames<scene_test::Mood> {
    static constexpr std::array<std::pair<scene_test::Mood, const char*>, 2> values{
        {{scene_test::Mood::Calm, "Calm"}, {scene_test::Mood::Angry, "Angry"}}};
};

namespace scene_test {

struct Gauge : eng::Component {
    float level = 0;
    int count = 0;
    std::string label;
    bool lit = false;
    eng::Color color;
    eng::Vec3 offset;
    Mood mood = Mood::Calm;

    // These strings are the keys a file may set besides type and enabled; another key is refused
    // as an unknown field.
    static void describe(eng::Describe<Gauge>& d) {
        d.field("level", &Gauge::level)
            .field("count", &Gauge::count)
            .field("label", &Gauge::label)
            .field("lit", &Gauge::lit)
            .field("color", &Gauge::color)
            .field("offset", &Gauge::offset)
            .field("mood", &Gauge::mood);
    }
};

// Covers references to an object, a component and a transform, plus a list, so path resolving and
// copying can be checked for each.
struct Link : eng::Component {
    eng::Ref<eng::SceneObject> target;
    eng::Ref<Gauge> gauge;
    eng::Ref<eng::Transform> anchor;
    std::vector<eng::Ref<eng::SceneObject>> extras;

    static void describe(eng::Describe<Link>& d) {
        d.field("target", &Link::target)
            .field("gauge", &Link::gauge)
            .field("anchor", &Link::anchor)
            .field("extras", &Link::extras);
    }
};

struct Spawner : eng::Component {
    eng::TemplateRef prefab;
    static void describe(eng::Describe<Spawner>& d) { d.field("prefab", &Spawner::prefab); }
};

class SceneTest : public ::testing::Test {
protected:
    SceneTest() {
        world().service<eng::ContentFolder>().dir = content_.path();
        eng::Registry& registry = eng::Registry::instance();
        registry.add<Gauge>("TestGauge");
        registry.add<Link>("TestLink");
        registry.add<Spawner>("TestSpawner");
        registry.add<testing_support::Tracer>("Tracer");
        testing_support::trace().clear();
    }

    // `relative` is below the content folder: "scenes/Menu.json", "templates/ui/button.json".
    std::filesystem::path write(const std::string& relative, const std::string& text) {
        std::filesystem::path file = content_.path() / relative;
        std::filesystem::create_directories(file.parent_path());
        // The unnamed stream closes at the end of this statement, so the text is written out
        // before the path is returned.
        std::ofstream(file) << text;
        return file;
    }

    eng::World& world() { return t.world(); }
    static std::vector<std::string>& trace() { return testing_support::trace(); }

    // Declared before the world, so the folder is made first and outlives it.
    testing_support::TempDir content_;
    testing_support::TestWorld t;
};

}  // namespace scene_test
