#pragma once
// The game's icon, drawn by code: a rounded night sky with a crescent moon,
// scattered stars, one constellation and a dark line of hills.
#include "engine/media/Bitmap.h"

namespace tools {

// A square icon aSize pixels wide (at least 16), transparent outside its rounded corners.
[[nodiscard]] eng::Bitmap DrawNightSkyIcon(int aSize);

}  // namespace tools
