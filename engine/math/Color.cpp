#include "engine/math/Color.h"

#include <cstdio>
#include <ostream>

namespace eng {

std::ostream& operator<<(std::ostream& aOut, const Color& aC) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "RGBA(%.3f, %.3f, %.3f, %.3f)", aC.r, aC.g, aC.b, aC.a);
    return aOut << buffer;
}

}  // namespace eng
