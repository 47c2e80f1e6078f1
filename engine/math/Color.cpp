/*
 * Formats a Color as text with three decimals; the stream operator prints that same text.
 */
#include "engine/math/Color.h"

#include <cstdio>
#include <ostream>

namespace eng {

std::string Color::ToString() const {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "RGBA(%.3f, %.3f, %.3f, %.3f)", r, g, b, a);
    return buffer;
}

std::ostream& operator<<(std::ostream& aOut, const Color& aC) { return aOut << aC.ToString(); }

}  // namespace eng
