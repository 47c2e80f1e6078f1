/*
 * Adds the camera and QR systems to a world and gives scripts commands to drive them. A command
 * builds a source, through SetCameraSource or directly, and gives it to the world's DeviceCamera,
 * whose Play opens it. The commands look the systems up each time they run, so AddMediaSystems has
 * to come before them.
 */
#include "engine/media/MediaSystems.h"

#include <memory>

#include "engine/automation/ScriptRunner.h"
#include "engine/world/World.h"
#include "engine/device/Device.h"
#include "engine/media/CameraSource.h"
#include "engine/media/DeviceCamera.h"
#include "engine/media/QrDecoder.h"

namespace eng {

void AddMediaSystems(World& aWorld, bool aVirtualTime) {
    aWorld.Add<Device>({FramePhase::Input});
    aWorld.Add<DeviceCamera>({FramePhase::Input}, aWorld).SetWaitForPictures(aVirtualTime);
    aWorld.Add<QrDecoder>({FramePhase::Input}, aWorld).SetWaitForResults(aVirtualTime);
}

bool SetCameraSource(World& aWorld, const std::string& aSpec, std::string& aError) {
    auto& camera = aWorld.Get<DeviceCamera>();
    if (aSpec.empty()) {
        camera.SetSource(nullptr);
        return true;
    }
    auto source = MakeCameraSource(aSpec, camera.DeviceOpener(), aError);
    // A bad spec returns before SetSource, so the camera keeps the source it had.
    if (!source) return false;
    camera.SetSource(std::move(source));
    return true;
}

void RegisterCameraScriptCommands(ScriptRunner& aRunner, World& aWorld) {
    // The commands capture this pointer, so the world has to outlive their use.
    World* world = &aWorld;
    // The camera sees a code of TEXT (the rest of the line, as written) and plays.
    aRunner.AddCommand("camera qr", 1, -1, "camera qr TEXT", [world](const ScriptCommand& aCommand) {
        auto& camera = world->Get<DeviceCamera>();
        camera.SetSource(MakeSyntheticQrSource(aCommand.rest));
        camera.Play();
        // Play returns nothing, so a text the encoder refuses shows only as a camera that is not
        // playing.
        if (!camera.IsPlaying()) return ScriptStep::Fail("the camera cannot show a code of that text");
        return ScriptStep::Done();
    });
    aRunner.AddCommand("camera image", 1, -1, "camera image FILE", [world](const ScriptCommand& aCommand) {
        std::string error;
        if (!SetCameraSource(*world, aCommand.rest, error)) return ScriptStep::Fail(error);
        auto& camera = world->Get<DeviceCamera>();
        camera.Play();
        // Play reads the source once. When the camera waits for pictures, a file that does not
        // decode is already lost here and the command fails; otherwise the loss can come on a
        // later frame and only reach the log.
        if (!camera.IsPlaying()) return ScriptStep::Fail("the camera cannot open " + aCommand.rest);
        return ScriptStep::Done();
    });
    aRunner.AddCommand("camera off", 0, 0, "camera off", [world](const ScriptCommand&) {
        auto& camera = world->Get<DeviceCamera>();
        camera.Stop();
        camera.SetSource(nullptr);
        return ScriptStep::Done();
    });
    aRunner.AddCommand("qr start", 0, 0, "qr start", [world](const ScriptCommand&) {
        auto& decoder = world->Get<QrDecoder>();
        decoder.SetDecoding(false);
        decoder.StartWork();
        return ScriptStep::Done();
    });
    aRunner.AddCommand("qr stop", 0, 0, "qr stop", [world](const ScriptCommand&) {
        world->Get<QrDecoder>().StopWork();
        return ScriptStep::Done();
    });
    // Waits up to two seconds of game time for the decoder to hand TEXT over.
    aRunner.AddCommand("expect qr", 1, -1, "expect qr TEXT", [world](const ScriptCommand& aCommand) {
        const std::string text = aCommand.rest;
        // Fixed once, when the command starts: begun at 10.0, it fails on the first poll after
        // 12.0. Each poll looks for the text first, so a late hit still counts.
        const double deadline = world->GetTime().time + 2.0;
        auto poll = [world, text, deadline]() {
            if (world->Get<QrDecoder>().HasHandedOver(text)) return ScriptStep::Done();
            if (world->GetTime().time > deadline) return ScriptStep::Fail("the decoder has not read \"" + text + "\"");
            return ScriptStep::Wait({});
        };
        return ScriptStep::Wait(poll);
    });
}

}  // namespace eng
