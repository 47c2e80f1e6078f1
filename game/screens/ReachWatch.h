#pragma once
// Watches, in a scripted run that writes a trace with SKYHUNT_REACH_WATCH=1
// (the scenario suite's runs), that every widget a player sees takes a
// finger: each frame, before the script's commands, every widget of a live
// screen that is drawn, active and interactable is hit-tested at its centre
// as a tap would be. One that the tap would not reach goes to the trace as a
// "reach" record ("path" the widget, "by" what takes the tap instead, "why"),
// once while it stays so (again when something else comes to cover it).
namespace eng {
class Trace;
class World;
}  // namespace eng

namespace game {

void WatchReach(eng::World& aWorld, eng::Trace& aTrace);

}  // namespace game
