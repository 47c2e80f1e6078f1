#include "engine/backend/Backend.h"

#include "engine/media/CameraSource.h"

namespace eng {

// What a platform leaves alone: clips made at once, no camera and no camera
// devices, the decoder's
// own worker thread, files that are already where they persist, no script commands.
double Backend::ClipWorkPerFrame() const { return 0; }
std::unique_ptr<CameraSource> Backend::MakeDefaultCamera() { return nullptr; }
void Backend::ConfigureCamera(DeviceCamera&) {}
void Backend::ConfigureQrReader(QrDecoder&) {}
void Backend::SyncStorage(const std::string&) {}
void Backend::AddScriptCommands(ScriptRunner&, const std::string&) {}

}  // namespace eng
