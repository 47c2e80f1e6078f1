#pragma once
// Script commands for random play (the soak run): input that never fails
// because of what happens to be on screen, so a generated script can keep
// going whatever state the game reached.
namespace eng {
class ScriptRunner;
class World;
}  // namespace eng

namespace game {

// tap any N: taps the (N mod count)-th tappable widget of the live screens, in
// `ui dump` order (nothing when none is tappable);
// tap at X Y: a finger pressed and lifted at (X, Y), in fractions of the
// screen (0..1), taken by whatever is there;
// drag X1 Y1 X2 Y2 [SECONDS]: a finger pressed at (X1, Y1), moved in a straight
// line and lifted at (X2, Y2), in fractions of the screen (0..1).
void RegisterRandomInputCommands(eng::ScriptRunner& aRunner, eng::World& aWorld);

}  // namespace game
