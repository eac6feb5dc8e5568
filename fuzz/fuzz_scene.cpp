// libFuzzer target: a scene file's text through the JSON reading and the scene reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/standard_services.h"
#include "engine/content/json_file.h"
#include "engine/content/json_text.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/scene/scene_file.h"
#include "game/register.h"

// Feeds one input through both readers. Text that does not parse ends early, and scene errors are
// collected and dropped, since only a crash or an escaping exception matters here.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built on the first input and reused for the later ones, so setup is paid once; the world is
    // not deleted.
    static eng::World* world = [] {
        rotline::registerGameComponents(eng::Registry::instance());
        auto* w = new eng::World;
        rotline::nameGameLayers(*w);
        eng::installStandardServices(*w);
        return w;
    }();
    (void)world;
    std::string problem;
    auto document =
        eng::parseJsonText(std::string_view(reinterpret_cast<const char*>(data), size), eng::kMaxSceneFileDepth, problem);
    if (!document) return 0;
    std::vector<std::string> errors;
    eng::readScene(*document, "fuzz.json", errors);
    return 0;
}
