#pragma once
// The device, camera and QR systems of a world, and their script commands.
#include <string>

namespace eng {

class ScriptRunner;
class World;

// Adds Device, DeviceCamera and QrDecoder (in that order, at the input phase).
// In virtual time (headless runs) decoding is deterministic: a camera picture
// from a file shows on the frame it is due, each QR result lands one frame
// after its picture. Otherwise neither ever holds a frame up.
void AddMediaSystems(World& aWorld, bool aVirtualTime = true);
// What the camera sees: "" leaves it without source, else a picture file, a
// folder or v4l2:DEVICE (a camera the platform opens: DeviceCamera::SetDeviceOpener).
// False with aError when the word names nothing.
bool SetCameraSource(World& aWorld, const std::string& aSpec, std::string& aError);
// camera qr TEXT | camera image FILE | camera off; qr start | qr stop; expect qr TEXT.
void RegisterCameraScriptCommands(ScriptRunner& aRunner, World& aWorld);

}  // namespace eng
