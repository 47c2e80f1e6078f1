#pragma once
// The world's renderer: each frame it turns the scene into drawing commands
// (the sky through the sky camera, then the UI canvas by canvas, then the
// effects that live on canvases) and hands them to its target, if it has one.
// Sprites are looked up in the game's picture library.
#include <string>

#include "engine/media/PictureLibrary.h"
#include "engine/render/DrawList.h"
#include "engine/world/System.h"

namespace eng {

class Camera;
class RenderTarget;
class World;

class Renderer : public System {
public:
    // Sprites come from aPictures (not owned; it outlives the renderer), or from
    // a library of the renderer's own when none is given.
    explicit Renderer(World& aWorld, PictureLibrary* aPictures = nullptr)
        : mWorld(aWorld), mPictures(aPictures ? aPictures : &mOwnPictures) {}

    [[nodiscard]] PictureLibrary& Pictures() { return *mPictures; }
    // The target drawn every frame (the window); none: frames are only built on demand.
    void SetTarget(RenderTarget* aTarget) { mTarget = aTarget; }
    [[nodiscard]] RenderTarget* Target() const { return mTarget; }
    // Whether the targets in use can post-process the sky (the edge filter).
    void SetImageEffectsSupported(bool aSupported) { mImageEffects = aSupported; }
    [[nodiscard]] bool ImageEffectsSupported() const { return mImageEffects; }
    // Asks for the edge filter over the sky in this and later frames.
    void SetEdgeDetect(bool aOn) { mEdgeDetect = aOn; }

    // The frame at a screen size in pixels.
    [[nodiscard]] DrawList BuildFrame(Vector2 aScreen) const;
    // The camera the sky is seen through: an enabled camera that no canvas
    // draws with, of the active scene first, the highest depth winning.
    [[nodiscard]] Camera* SkyCamera() const;

    void OnFrame(FramePhase aPhase) override;

private:
    World& mWorld;
    PictureLibrary mOwnPictures;
    PictureLibrary* mPictures;
    RenderTarget* mTarget = nullptr;
    bool mImageEffects = true;
    bool mEdgeDetect = false;
};

}  // namespace eng
