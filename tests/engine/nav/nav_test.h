#pragma once
// Levels for the navigation tests: a content folder of scene files the test writes,
// and a hand-built floor with a surface for the agent tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/paths.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/navigation.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/scene/scene_manager.h"
#include "support/test_world.h"

namespace nav_test {

// A floor `size` metres square under "/Level", which carries the surface, with an
// optional box on the obstacle layer 8.
inline std::string levelScene(float size, bool withBox = false) {
    std::string box = withBox ? R"(, { "name": "Crate", "layer": 8, "position": [3, 1.5, 0],
        "components": [ { "type": "BoxCollider", "size": [2, 3, 2] } ] })"
                              : "";
    return R"({ "objects": [ { "name": "Level", "components": [ { "type": "NavMeshSurface", "obstacleLayers": [8] } ],
        "children": [ { "name": "Floor", "position": [0, -0.5, 0],
            "components": [ { "type": "BoxCollider", "size": [)" +
           std::to_string(size) + ", 1, " + std::to_string(size) + R"(] } ] })" + box + " ] } ] }";
}

class NavTest : public ::testing::Test {
protected:
    NavTest() { t.world().service<eng::ContentFolder>().dir = content_.path(); }

    std::filesystem::path write(const std::string& relative, const std::string& text) {
        std::filesystem::path file = content_.path() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
        return file;
    }
    eng::Navigation& nav() { return t.world().service<eng::Navigation>(); }
    bool onMesh(eng::Vec3 p, float within = 0.5f) {
        eng::NavMeshHit hit;
        return nav().samplePosition(p, hit, within);
    }

    testing_support::TempDir content_;
    testing_support::TestWorld t;
};

}  // namespace nav_test
