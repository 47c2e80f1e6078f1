#pragma once
// Places the active children of its object in a grid, in sibling order: rows
// of m_Columns cells of m_CellSize, m_Spacing apart, the rows centred across
// the object's width and starting m_Top below its top edge. Children keep the
// places it gives them; it arranges again after each frame's late updates.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/scene/Fields.h"

namespace eng {

class GridLayoutGroup : public Component {
public:
    Vector2 m_CellSize{100, 100};
    Vector2 m_Spacing{0, 0};
    int m_Columns = 1;
    float m_Top = 0;

    static void Describe(Fields<GridLayoutGroup>& f) {
        f.Field("m_CellSize", &GridLayoutGroup::m_CellSize);
        f.Field("m_Spacing", &GridLayoutGroup::m_Spacing);
        f.Field("m_Columns", &GridLayoutGroup::m_Columns, [](const int& v) {
            return v < 1 ? std::string("expected at least one column") : std::string();
        });
        f.Field("m_Top", &GridLayoutGroup::m_Top);
    }

    // Places the children now.
    void Arrange();
    // The height the rows of aCount cells take.
    [[nodiscard]] float HeightFor(int aCount) const;

protected:
    void OnLateUpdate() override { Arrange(); }
};

}  // namespace eng
