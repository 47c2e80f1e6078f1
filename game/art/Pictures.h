#pragma once
// The game's own pictures, drawn by code: the constellations' found, hidden
// and snowflake pictures from their figures, and the interface's icons,
// buttons, panels, badges, reward steps, tutorial pages and backgrounds.
#include <string>
#include <vector>

#include "engine/math/Vector.h"

namespace eng {
class Content;
class PictureLibrary;
}  // namespace eng

namespace game {
class ConstellationFigure;
}

namespace game::art {

// Side of the square found and hidden pictures, in pixels.
inline constexpr int FIGURE_PICTURE_SIZE = 256;

// Adds a maker for every picture under its sprite name: "ui/..." for the
// interface and "<figure asset>#found", "#hidden", "#snowflake" and "#branch"
// for every constellation figure of the content (which must outlive the library).
void RegisterPictures(eng::PictureLibrary& aLibrary, const eng::Content& aContent);

// Where a figure's star (figure units, y up) lands in its found or hidden picture, in pixels.
[[nodiscard]] eng::Vector2 FigureToPicture(const ConstellationFigure& aFigure, eng::Vector2 aStar, int aSize);

// Every sprite name that authored content uses (image sprites and the sprite
// maps' values), each with the place that names it.
struct SpriteUse {
    std::string name;
    std::string location;
};
[[nodiscard]] std::vector<SpriteUse> SpriteUses(const eng::Content& aContent);

// Throws eng::ContentError naming the first authored sprite that is not among aKnown.
void CheckSpriteNames(const eng::Content& aContent, const std::vector<std::string>& aKnown);

}  // namespace game::art
