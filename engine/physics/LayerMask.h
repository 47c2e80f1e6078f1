#pragma once
// A set of ray-cast layers (0..31) as a bit mask. Authored as a number (the
// mask itself) or as a list of layer numbers: 256 and [8] are the same mask.
#include <cstdint>

#include "engine/scene/Fields.h"

namespace eng {

struct LayerMask {
    std::uint32_t value = 0xFFFFFFFFu;

    static constexpr LayerMask All() { return {0xFFFFFFFFu}; }
    static constexpr LayerMask None() { return {0u}; }
    static constexpr LayerMask Of(int aLayer) { return {aLayer >= 0 && aLayer < 32 ? 1u << aLayer : 0u}; }
    constexpr bool Contains(int aLayer) const { return aLayer >= 0 && aLayer < 32 && (value >> aLayer) & 1u; }
    constexpr bool operator==(const LayerMask&) const = default;
};

void ReadField(const Json& aValue, LayerMask& aOut, FieldContext& aContext);

}  // namespace eng
