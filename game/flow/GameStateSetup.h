#pragma once
#include "engine/core/Object.h"
#include "game/flow/GameState.h"

namespace game {

class Game;

// A top-level state the game never enters (Game::CreateState makes none).
class GameStateSetup : public GameState {
public:
    explicit GameStateSetup(Game* aGame) : GameState("Setup"), mGame(aGame) {}

private:
    eng::Ref<Game> mGame;
};

}  // namespace game
