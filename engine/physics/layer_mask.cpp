/*
 * Reads a layer mask from scene JSON, either as raw bits or as a list of layers.
 */
#include "engine/physics/layer_mask.h"

#include "engine/core/layers.h"

namespace eng {

void FieldTraits<LayerMask>::read(const nlohmann::json& j, LayerMask& v, LoadContext& ctx) {
    if (j.is_number_unsigned() && j.get<std::uint64_t>() <= 0xffffffffu) {
        v.value = j.get<std::uint32_t>();
        return;
    }
    if (!j.is_array()) {
        ctx.fail("expected a layer mask: a number or a list of layers");
        return;
    }
    // Built apart from v, so a bad item reports its failure and leaves v as it was.
    LayerMask read;
    for (const auto& item : j) {
        int layer = -1;
        if (item.is_number_integer()) layer = item.get<int>();
        else if (item.is_string()) layer = ctx.layers().index(item.get<std::string>());
        if (layer < 0 || layer >= kLayerCount) {
            ctx.fail("expected layer numbers 0-31 or names among " + ctx.layers().list());
            return;
        }
        // The list [0, 3] gives 1 | 8 = 9; a repeated layer changes nothing.
        read.value |= 1u << layer;
    }
    v = read;
}

}  // namespace eng
