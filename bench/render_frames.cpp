// Rendered frames under a real GL context (run it under Xvfb: xvfb-run -s "-screen 0
// 1280x720x24" bench_render), for a level-sized scene and for the showcase: what a frame
// costs the game thread (culling, batching, handing it to the render thread), its draw
// calls, and how long the render thread and the GL driver then take to draw it. On Mesa's
// software rasteriser most of that is the emulated GPU's work; with GALLIUM_NOOP=1 the
// driver draws nothing, and level_frame_drawn_ms is what building and submitting cost.
// level3_frame_cpu_ms is the game thread's whole frame in the real level 3.
// render_scale_ratio is level 3's frame time at a render scale of 50 % over that at 100 %.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <epoxy/gl.h>

#include "bench/figures.h"
#include "bench/game_world.h"
#include "bench/play_game.h"
#include "engine/app/window.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_manager.h"
#include "game/progress/player_options.h"
#include "game/progress/preferences.h"

namespace {

// The window, never shown: presenting waits for the driver to finish the frame instead.
class Unpresented : public eng::RenderTarget {
public:
    explicit Unpresented(eng::Window& window) : window_(window) {}
    eng::ScreenSize drawableSize() const override { return window_.drawableSize(); }
    void present() override { glFinish(); }
    void bindContext() override { window_.bindContext(); }
    void unbindContext() override { window_.unbindContext(); }
    void release() { releaseDrawing(); }

private:
    eng::Window& window_;
};

struct RenderedWorld {
    bench::TempFolder data{"bench-render"};
    eng::World world;
    std::unique_ptr<Unpresented> target;
    bool ready = false;

    RenderedWorld() {
        bench::openGameWorld(world, data.path());
        std::string problem;
        auto& window = world.service<eng::Window>();
        if (!window.open({}, problem)) {
            std::fprintf(stderr, "bench_render: %s (run it under xvfb-run)\n", problem.c_str());
            return;
        }
        target = std::make_unique<Unpresented>(window);
        ready = world.service<eng::Renderer>().attach(*target, problem);
        if (!ready) std::fprintf(stderr, "bench_render: %s\n", problem.c_str());
    }
    ~RenderedWorld() {
        if (target) target->release();
        world.service<eng::Window>().close();
    }

    eng::MeshRenderer& prop(const char* mesh, eng::Color color, eng::Vec3 at, eng::Vec3 size) {
        auto& o = world.createObject("Prop");
        o.transform().setPosition(at);
        o.transform().setLocalScale(size);
        auto& r = o.addComponent<eng::MeshRenderer>();
        r.mesh.name = mesh;
        r.color = color;
        return r;
    }

    // 200 m of terrain, 300 props of four kinds, 100 characters of four parts, a sun and lamps.
    void buildLevel() {
        world.setActiveScene(world.addScene(std::make_unique<eng::Scene>("Level")));
        auto& camera = world.createObject("Camera");
        camera.transform().setPosition({0, 2, -60});
        camera.transform().setEulerAngles({8, 0, 0});
        camera.addComponent<eng::Camera>().farClipPlane = 300;
        auto& sun = world.createObject("Sun");
        sun.transform().setEulerAngles({50, -30, 0});
        sun.addComponent<eng::Light>().lightType = eng::LightType::Directional;
        prop("terrain(size=200 height=6 cells=96)", {0.35f, 0.4f, 0.3f, 1}, {0, -1, 0}, {1, 1, 1}).castShadows = false;
        eng::Random random(7);
        const char* kinds[] = {"box", "cylinder", "sphere", "capsule"};
        for (int i = 0; i < 300; ++i)
            prop(kinds[i % 4], {0.5f, 0.4f, 0.3f, 1}, {random.range(-95.f, 95.f), 0.5f, random.range(-95.f, 95.f)},
                 {random.range(0.5f, 3.f), random.range(0.5f, 3.f), random.range(0.5f, 3.f)});
        eng::TemplateRef walker{"models/walker"};
        for (int i = 0; i < 100; ++i)
            eng::instantiate(walker, {random.range(-60.f, 60.f), 0, random.range(-40.f, 80.f)}, eng::Quat::identity());
        for (int i = 0; i < 6; ++i) {
            auto& lamp = world.createObject("Lamp");
            lamp.transform().setPosition({i * 20.f - 50, 3, 0});
            lamp.addComponent<eng::Light>().range = 15;
        }
        world.step();
        settle();
    }

    // The first frames upload the meshes and textures and build the driver's shaders.
    void settle() { world.service<eng::Renderer>().finish(); }

    // The game thread's part of one frame, timed; the render thread then draws it, untimed.
    double renderSeconds() {
        auto& renderer = world.service<eng::Renderer>();
        auto begin = std::chrono::steady_clock::now();
        renderer.render();
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
        renderer.finish();
        return took.count();
    }

    // One frame from its building until the driver has finished drawing it.
    double drawnSeconds() {
        auto& renderer = world.service<eng::Renderer>();
        auto begin = std::chrono::steady_clock::now();
        renderer.render();
        renderer.finish();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
};

void measure(benchmark::State& state, RenderedWorld& w, const char* drawCalls) {
    if (!w.ready) {
        state.SkipWithError("no GL window");
        return;
    }
    for (auto _ : state) state.SetIterationTime(w.renderSeconds());
    state.counters[drawCalls] = static_cast<double>(w.world.service<eng::Renderer>().lastDrawCalls());
}

// Culling and batching alone: what the frame costs before any GL call.
void level_frame_build_ms(benchmark::State& state) {
    RenderedWorld w;
    if (!w.ready) return state.SkipWithError("no GL window");
    w.buildLevel();
    auto& renderer = w.world.service<eng::Renderer>();
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(renderer.buildWorld());
        benchmark::DoNotOptimize(renderer.buildFlat());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
}

void level_frame_cpu_ms(benchmark::State& state) {
    RenderedWorld w;
    if (w.ready) w.buildLevel();
    measure(state, w, "level_draw_calls");
}

void level_frame_drawn_ms(benchmark::State& state) {
    RenderedWorld w;
    if (!w.ready) return state.SkipWithError("no GL window");
    w.buildLevel();
    for (auto _ : state) state.SetIterationTime(w.drawnSeconds());
}

// The game thread's whole frame in level 3 as the player gets it, its level and its
// enemies hunting a player kept alive: the game's work and the frame's build.
void level3_frame_cpu_ms(benchmark::State& state) {
    RenderedWorld w;
    if (!w.ready) return state.SkipWithError("no GL window");
    bench::saveLevel(w.world, w.data.path(), 3);
    if (!bench::playGamePlay(w.world) || !bench::closeBriefing(w.world))
        return state.SkipWithError("GamePlay never reached play");
    bench::sturdyPlayer(w.world, 1000000);
    for (int i = 0; i < 60; ++i) w.world.step();
    w.settle();
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        w.world.step();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        w.settle();
    }
    state.counters["level3_draw_calls"] = static_cast<double>(w.world.service<eng::Renderer>().lastDrawCalls());
}

void showcase_frame_cpu_ms(benchmark::State& state) {
    RenderedWorld w;
    if (w.ready) {
        eng::Scenes::loadNow("Showcase");
        for (int i = 0; i < 30; ++i) w.world.step();
        w.settle();
    }
    measure(state, w, "showcase_draw_calls");
}

// Level 3 drawn at half the render scale against the whole: the frame time of one
// against the other, each frame from its building until the driver has drawn it.
void render_scale_ratio(benchmark::State& state) {
    RenderedWorld w;
    if (!w.ready) return state.SkipWithError("no GL window");
    rotline::Preferences::Instance().Level(3);
    if (!eng::Scenes::loadNow("GamePlay")) return state.SkipWithError("GamePlay did not load");
    for (int i = 0; i < 100; ++i) w.world.step();
    w.settle();
    rotline::PlayerOptions& options = rotline::PlayerOptions::current();
    auto framesAt = [&](int percent) {
        options.set("opt.renderScale", percent);
        w.world.step();
        w.settle();
        double sum = 0;
        for (int i = 0; i < 10; ++i) sum += w.drawnSeconds();
        return sum;
    };
    for (auto _ : state) {
        const double whole = framesAt(100);
        const double half = framesAt(50);
        state.SetIterationTime(half / whole);
    }
    state.SetLabel("ratio");
}

}  // namespace

FIGURE_MANUAL(level_frame_build_ms, benchmark::kMillisecond, 50);
FIGURE_MANUAL(level_frame_cpu_ms, benchmark::kMillisecond, 50);
FIGURE_MANUAL(level_frame_drawn_ms, benchmark::kMillisecond, 50);
FIGURE_MANUAL(level3_frame_cpu_ms, benchmark::kMillisecond, 50);
FIGURE_MANUAL(showcase_frame_cpu_ms, benchmark::kMillisecond, 50);
FIGURE_MANUAL(render_scale_ratio, benchmark::kSecond, 5);
