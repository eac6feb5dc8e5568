#pragma once
// Switching scenes. A switch unloads every scene but the persistent one (their hooks
// run), sets the time scale back to 1, attaches the new one and makes it active, tells
// the services, then logs "loaded scene NAME". A file that fails to read or validate
// logs its errors and changes nothing.
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/scene/scene_nodes.h"

namespace eng {

// A scene read in the background. Progress runs to 0.9 while the worker reads, and
// stays there until the switch is allowed; the switch then happens at the end of a
// frame (progress 1, done).
class AsyncLoad {
public:
    float progress() const { return progress_.load(); }
    bool isDone() const { return done_; }
    void setAllowSwitch(bool allow) { allowSwitch_ = allow; }
    bool allowSwitch() const { return allowSwitch_; }

private:
    friend class SceneManager;

    std::filesystem::path file_;
    std::atomic<float> progress_{0};
    std::atomic<bool> workDone_{false};
    bool allowSwitch_ = false;
    bool done_ = false;
    // Written by the worker before workDone_ is set.
    std::optional<SceneNodes> nodes_;
    std::vector<std::string> errors_;
};

class SceneManager : public Service {
public:
    static constexpr float kHeldProgress = 0.9f;

    // Extra work on the scene's nodes before the switch, run on the worker for background
    // loads, so it must not touch the world: it reads from `source`. `report` takes the
    // fraction done, 0..1. A file with problems skips the steps, since it will not load.
    using LoadStep =
        std::function<void(const SceneNodes& nodes, const LoadSource& source, const std::function<void(float)>& report)>;

    explicit SceneManager(World& world);
    ~SceneManager() override;

    // At the end of the frame. A later request replaces a pending one.
    void load(const std::string& nameOrFile);
    std::shared_ptr<AsyncLoad> loadAsync(const std::string& nameOrFile);
    // At once, so never from inside a frame: the start scene. False when it did not load.
    bool loadNow(const std::string& nameOrFile);
    // Weighted against reading and parsing into nodes, which count 1.
    void addLoadStep(float weight, LoadStep step);

    // A name is content/scenes/NAME.json; anything with a '/' or ending in ".json" is a path.
    static std::filesystem::path sceneFile(const std::string& nameOrFile);
    // The running world's content folder and layer names, for a job to take along.
    LoadSource source() const;

    void endOfFrame() override;

private:
    struct Step {
        float weight;
        LoadStep run;
    };
    struct Prepared {
        std::optional<SceneNodes> nodes;
        std::vector<std::string> errors;
    };
    struct Request {
        std::filesystem::path file;
        std::shared_ptr<AsyncLoad> async;  // null for a load at the end of the frame
    };

    static Prepared prepare(const std::filesystem::path& file, const LoadSource& source, const std::vector<Step>& steps,
                            const std::function<void(float)>& report);
    void request(Request next);
    bool switchTo(Prepared prepared);
    void joinFinishedWorkers();

    World& world_;
    std::vector<Step> steps_;
    std::optional<Request> pending_;
    std::vector<std::pair<std::shared_ptr<AsyncLoad>, std::thread>> workers_;
};

// The game's view of the running world's scene manager.
struct Scenes {
    static void load(const std::string& nameOrFile);
    static std::shared_ptr<AsyncLoad> loadAsync(const std::string& name);
    static bool loadNow(const std::string& nameOrFile);
    static std::string activeName();
};

}  // namespace eng
