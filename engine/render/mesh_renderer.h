#pragma once
#include "engine/core/describe.h"
#include "engine/core/enabled_list.h"
#include "engine/render/mesh.h"

namespace eng {

// Draws a mesh recipe with a material: a colour, a texture (tiled and offset), lit or
// unlit, opaque or blended. Objects sharing a recipe and material are drawn together.
class MeshRenderer : public Component {
public:
    MeshRef mesh{"box"};
    Color color;
    TextureRef texture{"white"};
    bool lit = true;
    bool transparent = false;
    bool castShadows = true;  // off for ground and terrain, which nothing stands under
    Vec2 tiling{1, 1};
    Vec2 offset;
    Vec2 panning;  // the "_panning" property: texture offset per second, for flowing water and flames

    // Every rendered frame is built from these.
    void onEnable() override { EnabledList<MeshRenderer>::add(*this); }
    void onDisable() override { EnabledList<MeshRenderer>::remove(*this); }

    // Named vector properties as the game's materials know them.
    void setVector(std::string_view name, Vec2 v);
    Vec2 uvOffset() const;

    static void describe(Describe<MeshRenderer>& d) {
        d.field("mesh", &MeshRenderer::mesh)
            .field("color", &MeshRenderer::color)
            .field("texture", &MeshRenderer::texture)
            .field("lit", &MeshRenderer::lit)
            .field("transparent", &MeshRenderer::transparent)
            .field("castShadows", &MeshRenderer::castShadows)
            .field("tiling", &MeshRenderer::tiling)
            .field("offset", &MeshRenderer::offset)
            .field("panning", &MeshRenderer::panning);
    }
};

}  // namespace eng
