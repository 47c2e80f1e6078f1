/*
 * Lays children out by writing their RectTransforms, filling each row from the left before
 * starting the next. HeightFor uses the same cell, spacing and top values, so its result matches
 * what Arrange places for that many children.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

float GridLayoutGroup::HeightFor(int aCount) const {
    // Code can set m_Columns directly, past the check in Describe; the floor of 1 prevents a
    // division by zero.
    const int columns = std::max(1, m_Columns);
    // Rounds up: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows.
    const int rows = (std::max(0, aCount) + columns - 1) / columns;
    return rows == 0 ? 0 : m_Top + static_cast<float>(rows) * m_CellSize.y + static_cast<float>(rows - 1) * m_Spacing.y;
}

void GridLayoutGroup::Arrange() {
    const int columns = std::max(1, m_Columns);
    const float width = RectTransform::RectOf(GetObject()).width;
    const float rowWidth = static_cast<float>(columns) * m_CellSize.x + static_cast<float>(columns - 1) * m_Spacing.x;
    // With a width of 1080 and 3 columns of 300 spaced by 30, the row is 960 wide and left is 60.
    // A row wider than the object gives a negative left and overhangs both sides equally.
    const float left = (width - rowWidth) * 0.5f;
    int index = 0;
    for (SceneObject* child : GetObject().GetChildren()) {
        if (!child->IsActiveSelf()) continue;
        RectTransform* rect = child->GetComponent<RectTransform>();
        if (!rect) continue;
        const int row = index / columns, column = index % columns;
        // Zero anchors and pivot make m_AnchoredPosition the child's top-left corner, measured
        // from the parent's.
        rect->m_AnchorMin = {0, 0};
        rect->m_AnchorMax = {0, 0};
        rect->m_Pivot = {0, 0};
        rect->m_SizeDelta = m_CellSize;
        rect->m_AnchoredPosition = {left + static_cast<float>(column) * (m_CellSize.x + m_Spacing.x),
                                    m_Top + static_cast<float>(row) * (m_CellSize.y + m_Spacing.y)};
        ++index;
    }
}

}  // namespace eng
