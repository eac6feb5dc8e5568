/*
 * Holds the parts of field reading that need no template: number lists, the default layer names
 * and an error text.
 */
#include "engine/core/field_traits.h"

#include "engine/core/layers.h"
#include "engine/core/registry.h"

namespace eng {

const LayerNames& LoadContext::layers() const { return currentLayerNames(); }

}  // namespace eng

namespace eng::detail {

// Takes from required to n numbers: a Color passes 3 and 4, and keeps its preset alpha when given
// three. Items before a bad one are already stored on failure.
bool readFloats(const nlohmann::json& j, float* out, std::size_t n, std::size_t required, LoadContext& ctx) {
    if (!j.is_array() || j.size() < required || j.size() > n) {
        ctx.fail("expected a list of " + std::to_string(required) + (required == n ? "" : " or " + std::to_string(n)) +
                 " numbers");
        return false;
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
            ctx.fail("expected a list of numbers");
            return false;
        }
        out[i] = j[i].get<float>();
    }
    return true;
}

std::string missingTargetText(const std::type_info& type) { return "the target has no " + readableTypeName(type); }

}  // namespace eng::detail
