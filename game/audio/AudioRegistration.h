#pragma once
namespace eng {
class ScriptRunner;
class World;
}  // namespace eng

namespace game {
// The sound manager, its diffusers and the audio data assets.
void RegisterAudioTypes();
// sound play|stop|volume|pitch, mixer volume|snapshot, audio event, expect sound|listener.
void RegisterAudioScriptCommands(eng::ScriptRunner& aRunner, eng::World& aWorld);
}  // namespace game
