#pragma once
// The pictures of each constellation, by sprite name: once found, while hidden
// and as a snowflake. The pictures are drawn from the constellation's figure:
// a name reads "data/figures/<Name>#found" (or #hidden, #snowflake).
#include <string>

#include "game/base/EnumMapper.h"
#include "game/base/SkyTypes.h"

namespace game {

// Every constellation needs each of its pictures: a missing key fails at load.
class SpriteMap : public EnumMapper<EConstellation, std::string> {
public:
    bool RequiresEveryKey() const override { return true; }
};
class SpriteFoundMap : public SpriteMap {};
class SpriteHiddenMap : public SpriteMap {};
class SpriteSnowFlakeMap : public SpriteMap {};

}  // namespace game
