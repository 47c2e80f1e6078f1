/*
 * Validates a loaded figure and computes the bounding rectangle of its stars in the same pass, so
 * users of the drawing can index stars by line without checking again.
 */
#include "game/sky/ConstellationFigure.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace game {

void ConstellationFigure::OnAfterLoad() {
    if (m_Stars.size() < 2) throw std::invalid_argument("a figure needs at least two stars");
    // Starting from the first star, not from zero, keeps the rectangle tight when all stars lie on
    // one side of the origin.
    mMin = mMax = m_Stars.front();
    for (std::size_t i = 0; i < m_Stars.size(); ++i) {
        const eng::Vector2 s = m_Stars[i];
        // Written as a negated "within" test so that NaN, which fails every comparison, is
        // rejected too.
        if (!(std::fabs(s.x) <= 1.0f && std::fabs(s.y) <= 1.0f))
            throw std::invalid_argument("m_Stars/" + std::to_string(i) + ": stars lie within [-1, 1]");
        mMin = eng::Vector2::Min(mMin, s);
        mMax = eng::Vector2::Max(mMax, s);
    }
    const int count = static_cast<int>(m_Stars.size());
    for (std::size_t i = 0; i < m_Lines.size(); ++i) {
        const auto& line = m_Lines[i];
        // The size is tested first, so line[0] and line[1] exist when read. With 5 stars the valid
        // indices are 0 to 4.
        if (line.size() != 2 || line[0] < 0 || line[0] >= count || line[1] < 0 || line[1] >= count || line[0] == line[1])
            throw std::invalid_argument("m_Lines/" + std::to_string(i) + ": a line joins two different stars (indices 0 to " +
                                        std::to_string(count - 1) + ")");
    }
}

}  // namespace game
