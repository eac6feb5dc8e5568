#pragma once
// A set of layers for queries. Scene files write it as a number (the bits) or as a
// list of layer names or numbers.
#include <cstdint>

#include "engine/core/field_traits.h"

namespace eng {

struct LayerMask {
    std::uint32_t value = 0;

    static constexpr LayerMask all() { return {0xffffffffu}; }
    static constexpr LayerMask of(int layer) { return {layer >= 0 && layer < 32 ? 1u << layer : 0u}; }
    bool contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    friend bool operator==(LayerMask, LayerMask) = default;
};

template <>
struct FieldTraits<LayerMask> : PlainFieldCopy<LayerMask> {
    static void read(const nlohmann::json& j, LayerMask& v, LoadContext& ctx);
    static nlohmann::json write(LayerMask v, const DumpContext&) { return v.value; }
};

}  // namespace eng
