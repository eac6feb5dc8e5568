/*
 * Checks which textures are copied into a frame for the GPU: those its draws name, and only if
 * they are new or changed since the sync last sent them. One TextureSync is kept across several
 * frames, as it remembers what has gone out.
 */
#include <gtest/gtest.h>

#include "engine/render/texture_sync.h"
#include "support/test_world.h"

namespace {

std::vector<std::string> sentWith(eng::TextureSync& sync) {
    eng::RenderFrame frame;
    eng::CameraView view;
    view.batches.push_back({nullptr, "sync-wall", true, false, {}});
    // Naming the key is enough: an effect with no vertices still asks for its texture.
    view.effects["sync-smoke"];
    frame.world.views.push_back(view);
    frame.flat.quad("sync-wall", {}, {}, {1, 1, 1, 1});
    frame.flat.quad("sync-label", {}, {}, {1, 1, 1, 1});
    sync.addTo(frame, eng::TextureLibrary::current());
    std::vector<std::string> names;
    // The first red byte tells which version of the pixels was sent.
    for (const auto& [name, pixels] : frame.textures) names.push_back(name + ":" + std::to_string(pixels.rgba.at(0)));
    return names;
}

TEST(TextureSync, SendsEachTextureOnceAndAgainWhenItChanges) {
    testing_support::TestWorld t;
    auto& library = eng::TextureLibrary::current();
    for (const char* name : {"sync-wall", "sync-smoke", "sync-label"}) library.put(name, {1, 1, {10, 0, 0, 255}});
    eng::TextureSync sync;
    using Names = std::vector<std::string>;
    EXPECT_EQ(sentWith(sync), (Names{"sync-wall:10", "sync-smoke:10", "sync-label:10"}));  // used twice, sent once
    EXPECT_EQ(sentWith(sync), Names{});
    library.put("sync-label", {1, 1, {99, 0, 0, 255}});
    EXPECT_EQ(sentWith(sync), Names{"sync-label:99"});
    sync.reset();  // a new GPU
    EXPECT_EQ(sentWith(sync), (Names{"sync-wall:10", "sync-smoke:10", "sync-label:99"}));
}

}  // namespace
