/*
 * Reads every scene and template in the content folders and fails on any problem the loaders
 * report. Both are found by walking their folders, so a new file is covered without a change here.
 * Scenes are also run for a second, which brings out errors that are logged only once components
 * are at work. The scenes asked for by name are checked for their files alone.
 */
#include <gtest/gtest.h>

#include "engine/content/paths.h"
#include "engine/core/scene.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/templates.h"
#include "support/test_world.h"

namespace {

// Sorted because directory iteration has no fixed order, and failures should come in the same
// order on each run.
std::vector<std::filesystem::path> filesUnder(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    for (auto& entry : std::filesystem::recursive_directory_iterator(dir))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

TEST(ShippedContent, EverySceneLoadsWithoutAnError) {
    auto scenes = filesUnder(eng::contentDir() / "scenes");
    ASSERT_FALSE(scenes.empty());
    for (const auto& file : scenes) {
        // A fresh world for each scene keeps one scene's objects and logged errors out of the next
        // one's count.
        testing_support::TestWorld t;
        std::vector<std::string> errors;
        auto scene = eng::readSceneFile(file, errors);
        EXPECT_TRUE(scene) << file;
        for (const auto& e : errors) ADD_FAILURE() << e;
        if (!scene) continue;
        t.world().addScene(std::move(scene));
        t.run(1.0);
        EXPECT_EQ(t.log().count(eng::LogLevel::Error), 0u) << file << " logged errors while running";
    }
}

TEST(ShippedContent, EveryTemplateLoads) {
    testing_support::TestWorld t;
    auto root = eng::contentDir() / "templates";
    for (const auto& file : filesUnder(root)) {
        // The name is the path below the root without extension and with forward slashes on any
        // platform: templates/player/player.json becomes player/player.
        std::string name = std::filesystem::relative(file, root).replace_extension().generic_string();
        std::vector<std::string> problems;
        EXPECT_NE(t.world().service<eng::Templates>().prototype(name, problems), nullptr) << name;
        for (const auto& p : problems) ADD_FAILURE() << p;
    }
}

TEST(ShippedContent, TheScenesTheGameLoadsByNameExist) {
    for (const char* name : {"Splash", "MainMenu", "LoadingScene", "GamePlay", "scene2", "corridors"})
        EXPECT_TRUE(std::filesystem::exists(eng::contentDir() / "scenes" / (std::string(name) + ".json"))) << name;
}
