#pragma once
// Per-renderer values of a material's named properties (colours and colour
// ramps), so one renderer changes its look without touching shared materials.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace eng {

class MaterialPropertyBlock {
public:
    void SetColor(const std::string& aName, Color aColor) { mColors[aName] = aColor; }
    // A ramp: colours from the first stop to the last, evenly spread.
    void SetRamp(const std::string& aName, std::vector<Color> aRamp) { mRamps[aName] = std::move(aRamp); }
    [[nodiscard]] bool HasColor(std::string_view aName) const { return mColors.find(aName) != mColors.end(); }
    [[nodiscard]] Color GetColor(std::string_view aName, Color aDefault = Color::White()) const;
    [[nodiscard]] const std::vector<Color>* GetRamp(std::string_view aName) const;
    [[nodiscard]] bool IsEmpty() const { return mColors.empty() && mRamps.empty(); }
    void Clear() { mColors.clear(), mRamps.clear(); }

    // The ramp's colour at t in [0, 1], interpolated between its stops.
    [[nodiscard]] static Color Sample(const std::vector<Color>& aRamp, float aT);

private:
    std::map<std::string, Color, std::less<>> mColors;
    std::map<std::string, std::vector<Color>, std::less<>> mRamps;
};

}  // namespace eng
