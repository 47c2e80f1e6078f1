/*
 * Traces each entered state before its OnEnter runs, so records follow the order of entry; without
 * a current world or a trace, nothing is written.
 */
#include "game/flow/GameState.h"

#include "engine/world/World.h"
#include "engine/log/Trace.h"

namespace game {

void GameState::EnterState() {
    TraceState("Game", mName);
    OnEnter();
}

void GameState::TraceState(std::string_view aMachine, std::string_view aState) {
    eng::World* world = eng::World::Current();
    if (eng::Trace* trace = world ? world->GetTrace() : nullptr)
        trace->Write("state", {{"machine", aMachine}, {"state", aState}});
}

}  // namespace game
