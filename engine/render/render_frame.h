#pragma once
// One frame as the game thread hands it to the render thread: everything drawing needs,
// copied out of the scenes, so the two threads share nothing while it is drawn.
#include <string>
#include <utility>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/texture_library.h"
#include "engine/render/world_frame.h"

namespace eng {

struct RenderFrame {
    WorldFrame world;
    DrawList flat;  // the user interface and the overlay, over the world
    ScreenSize screen;
    // The textures this frame uses that the GPU has not seen at their current version.
    std::vector<std::pair<std::string, Pixels>> textures;
    std::string screenshot;  // a PNG of this frame goes here, when set
};

}  // namespace eng
