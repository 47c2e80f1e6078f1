/*
 * Adds a string, a font size and an alignment to Graphic, inheriting its fields and operations, so
 * colour, alpha and the pointer flag are authored and changed as on other graphics. The alignment
 * is described to the field system through the list of names in EnumNames.
 */
#pragma once
// A text label on a canvas.
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/scene/Fields.h"

namespace eng {

// The names in EnumNames are listed in this same order; a new or moved enumerator needs the same
// change there.
enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
template <>
struct EnumNames<TextAlignment> {
    static const std::vector<std::string_view>& Get() {
        static const std::vector<std::string_view> names{"TopLeft", "Top",        "TopRight", "Left",       "Center",
                                                         "Right",   "BottomLeft", "Bottom",   "BottomRight"};
        return names;
    }
};

class Text : public Graphic {
public:
    std::string m_Text;
    float m_FontSize = 48;
    TextAlignment m_Alignment = TextAlignment::Center;

    // Runs after Graphic's own initialiser has set the flag to true. It only changes the default:
    // m_RaycastTarget is still a described field and can be authored as true.
    Text() { m_RaycastTarget = false; }  // labels let the pointer through to their widget's background

    static void Describe(Fields<Text>& f) {
        f.Inherit<Graphic>();
        f.Field("m_Text", &Text::m_Text);
        f.Field("m_FontSize", &Text::m_FontSize);
        f.Field("m_Alignment", &Text::m_Alignment);
    }
    static void DescribeOperations(Operations<Text>& o) { o.Inherit<Graphic>(); }

    const std::string& GetText() const { return m_Text; }
    void SetText(std::string aText) { m_Text = std::move(aText); }
    float GetFontSize() const { return m_FontSize; }
    void SetFontSize(float aSize) { m_FontSize = aSize; }
};

}  // namespace eng
