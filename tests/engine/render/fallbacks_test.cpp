// Assets that cannot be had: one error line naming the asset, and something still shows.
// Fonts are loaded once a process and GL leaves allocations behind at exit, so each case
// runs in a fresh copy of this program (gtest's "threadsafe" death-test style), which
// ends with _exit: the exit code says whether the case held.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/app/window.h"
#include "engine/content/paths.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/gl_backend.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/mesh_renderer.h"
#include "support/test_world.h"
#include "support/xvfb.h"

namespace {

namespace fs = std::filesystem;

// Content whose fonts folder holds only `faces`; everything else is the shipped content.
void useContentWithFaces(eng::World& world, const fs::path& dir, std::initializer_list<const char*> faces) {
    const fs::path shipped = eng::contentDir();
    fs::create_directories(dir / "fonts");
    for (const auto& entry : fs::directory_iterator(shipped))
        if (entry.path().filename() != "fonts") fs::create_directory_symlink(entry.path(), dir / entry.path().filename());
    for (const char* face : faces) fs::copy_file(shipped / "fonts" / face, dir / "fonts" / face);
    world.service<eng::ContentFolder>().dir = dir;
}

// Writes the case's log and then `also` for the parent to match.
[[noreturn]] void endCase(testing_support::TestWorld& t, bool held, const std::string& also = "") {
    for (const auto& line : t.log().lines()) std::fprintf(stderr, "%s\n", eng::Log::format(line).c_str());
    std::fprintf(stderr, "%s\n", also.c_str());
    std::fflush(stderr);
    _exit(held ? 0 : 1);
}

void askForBoldWith(std::initializer_list<const char*> faces, std::size_t errorLines) {
    testing_support::TestWorld t;
    useContentWithFaces(t.world(), t.dataDir() / "content", faces);
    const eng::Font& bold = t.world().service<eng::Fonts>().get(eng::FontStyle::Bold);
    t.world().service<eng::Fonts>().get(eng::FontStyle::Bold);  // asked again: no second line
    eng::GlyphQuad a = bold.glyph('A', 20);
    endCase(t, t.log().count(eng::LogLevel::Error) == errorLines && a.x1 > a.x0 && a.y1 > a.y0 && a.advance > 0,
            "atlas " + bold.atlas());
}

TEST(Fallbacks, AMissingFontFaceTakesTheRegularOneAndWithoutThatBoxes) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(askForBoldWith({"DejaVuSans.ttf"}, 1), testing::ExitedWithCode(0),
                "font: \\[DejaVuSans-Bold.ttf\\] missing, using the regular face(.|\n)*atlas font/DejaVuSans.ttf");
    // Each missing face has its line.
    EXPECT_EXIT(
        askForBoldWith({}, 2), testing::ExitedWithCode(0),
        "font: \\[DejaVuSans-Bold.ttf\\] missing(.|\n)*font: \\[DejaVuSans.ttf\\] missing, drawing boxes(.|\n)*atlas white");
}

// A box filling the view of a camera, drawn with a mesh shader that does not compile,
// on an X server of the case's own (it must be gone before the case ends).
void drawWithABrokenMeshShader() {
    testing_support::TestWorld t;
    t.scene();
    t.object("Camera").addComponent<eng::Camera>();
    auto& wall = t.object("Wall");
    wall.transform().setPosition({0, 0, 5});
    wall.transform().setLocalScale({20, 20, 1});
    wall.addComponent<eng::MeshRenderer>();
    bool held = false;
    std::string problem;
    {
        testing_support::Xvfb xvfb(320, 180);
        setenv("DISPLAY", xvfb.display().c_str(), 1);
        auto& window = t.world().service<eng::Window>();
        if (xvfb.running() && window.open({"test", 320, 180, false}, problem)) {
            eng::GlBackend backend({eng::gl_shaders::kMeshVertex, "this is not a shader"});
            bool started = backend.init(problem);
            backend.draw(eng::buildWorldFrame(t.world(), {320, 180}), {}, {320, 180});
            eng::Pixels p = backend.readPixels({320, 180});
            const std::uint8_t* middle = &p.rgba[(90 * 320 + 160) * 4];
            held = started && middle[0] == 255 && middle[1] == 0 && middle[2] == 255 && t.log().count(eng::LogLevel::Error) == 1;
        } else {
            problem = xvfb.running() ? problem : xvfb.reason();
        }
        window.close();
    }
    endCase(t, held, problem);
}

TEST(Fallbacks, AMeshShaderThatDoesNotBuildDrawsMagenta) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(drawWithABrokenMeshShader(), testing::ExitedWithCode(0), "shader: \\[mesh\\] did not build");
}

}  // namespace
