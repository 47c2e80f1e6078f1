#pragma once
// The drawing of a constellation: its stars and the lines between them, in
// figure units (x right, y up, the figure fitting in [-1, 1]). The sky shows
// it on the constellation's object; the collection's pictures are drawn from it.
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Fields.h"

namespace game {

class ConstellationFigure : public eng::DataAsset {
public:
    std::vector<eng::Vector2> m_Stars;
    std::vector<std::vector<int>> m_Lines;  // pairs of star indices

    // Checks the drawing: at least two stars inside [-1, 1], every line a
    // pair of two different stars. Throws std::invalid_argument.
    void OnAfterLoad() override;

    // The smallest rectangle around the stars, in figure units.
    eng::Vector2 Min() const { return mMin; }
    eng::Vector2 Max() const { return mMax; }

    static void Describe(eng::Fields<ConstellationFigure>& f) {
        f.Field("m_Stars", &ConstellationFigure::m_Stars);
        f.Field("m_Lines", &ConstellationFigure::m_Lines);
    }

private:
    eng::Vector2 mMin, mMax;
};

}  // namespace game
