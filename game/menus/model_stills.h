#pragma once
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/describe.h"
#include "engine/core/pixels.h"
#include "engine/render/model_still.h"

namespace rotline {

// Stills of templates' models: the weapons for the shop's tiles and detail pages and the
// level's weapon panel, the levels for the level grid. Each template's "Model" is drawn
// once, on a worker thread, into the texture `textureOf(template)`. A clear texture stands in until its still is ready, and a
// still made once stays for the rest of the run, so the next scene finds it made.
class ModelStills : public eng::Component {
public:
    std::vector<std::string> templates;  // under content/templates
    std::vector<std::string> leaveOut;   // names of the objects not drawn: the hands holding the weapon
    int width = 320;
    int height = 160;
    float yaw = -28;
    float pitch = 14;

    static std::string textureOf(const std::string& templateName) { return "picture:" + templateName; }

    void onCreate() override;
    void onFrame() override;
    void onDestroy() override;

    static void describe(eng::Describe<ModelStills>& d) {
        d.field("templates", &ModelStills::templates)
            .field("leaveOut", &ModelStills::leaveOut)
            .field("width", &ModelStills::width)
            .field("height", &ModelStills::height)
            .field("yaw", &ModelStills::yaw)
            .field("pitch", &ModelStills::pitch);
    }

private:
    void startDrawing(const std::string& templateName);
    void takeFinished(bool wait);

    std::vector<std::string> waiting_;  // not yet started, in order
    std::vector<std::pair<std::string, std::future<eng::Pixels>>> drawing_;
};

// The parts of a template's model a still shows, placed relative to its "Model" (or its
// root without one): the active meshes, bar those named in `leaveOut` and what they hold.
std::vector<eng::StillPart> modelParts(const eng::SceneObject& prototype, const std::vector<std::string>& leaveOut);

}  // namespace rotline
