#pragma once
// The pictures of each constellation, by sprite name: once found, while hidden
// and as a snowflake. The pictures are drawn from the constellation's figure:
// a name reads "data/figures/<Name>#found" (or #hidden, #snowflake).
#include <string>

#include "game/base/EnumMapper.h"
#include "game/base/SkyTypes.h"

namespace game {

class SpriteFoundMap : public EnumMapper<EConstellation, std::string> {};
class SpriteHiddenMap : public EnumMapper<EConstellation, std::string> {};
class SpriteSnowFlakeMap : public EnumMapper<EConstellation, std::string> {};

}  // namespace game
