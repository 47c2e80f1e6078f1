#pragma once
namespace eng {
class ScriptRunner;
class World;
}  // namespace eng

namespace game {
// The camera feed's component types, and the engine's plane renderer and QR encoder.
void RegisterCameraTypes();
// camera qr|image|off, qr start|stop, expect qr.
void RegisterCameraScriptCommands(eng::ScriptRunner& aRunner, eng::World& aWorld);
}  // namespace game
