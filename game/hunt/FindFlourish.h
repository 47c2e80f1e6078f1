#pragma once
// What marks a find over the hunt, besides the HUD's banner and chime: while
// the player holds a constellation at the centre, a ring round the centre
// fills with its reveal; on the reveal, a burst of particles in the station's
// colours and the animal's found picture rising out of the figure with its
// name. A rare one (the Owl, the Bobcat, the Cougar, Santa) has a golden
// flourish of its own: a halo behind its picture and a second, wider burst.
//
// The ring and the bursts are motion a player may ask to do without: they
// show only while ShowsMotion() (the picture and its name always rise).
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Renderable.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace game {

class CamConstellationDetection;
class SkyStationData;

class FindFlourish : public eng::Renderable {
public:
    static constexpr const char* OBJECT_NAME = "FindFlourish";
    static constexpr float RISE_SECONDS = 2.6f;  // the found picture's rise, from the reveal

    // Makes the flourish's objects (the ring's marker, the found picture and its name) under aCanvas.
    static FindFlourish* Create(eng::SceneObject& aCanvas);

    // The ring and the bursts show; false for a player who asked for less
    // motion (the comfort settings' reduced motion), or when set off here.
    bool motion = true;
    [[nodiscard]] bool ShowsMotion() const;

    // The share of the current reveal done, 0 to 1, or below 0 when none runs.
    [[nodiscard]] float RevealProgress() const { return mProgress; }

    void Render(eng::RenderContext& aContext) override;
    [[nodiscard]] int RenderQueue() const override { return 410; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Listen(bool aOn);
    void OnSkyCreated(const SkyStationData* aData);
    void OnFound(bool aAlreadyFound, bool aRare);
    void Burst(eng::Color aColor, int aCount, float aSpeed, float aLifetime, float aSize);
    void UpdateRise(float aDeltaTime);

    bool mListening = false;
    float mProgress = -1;
    float mRiseAge = -1;  // seconds since the last reveal; below 0 while none rises
    std::vector<eng::Color> mColors;  // the station's, for the bursts
    eng::Ref<CamConstellationDetection> mDetector;
    eng::Ref<eng::SceneObject> mRing;
    eng::Ref<eng::SceneObject> mPicture;
    eng::Ref<eng::SceneObject> mHalo;
    eng::Ref<eng::Image> mArt;
    eng::Ref<eng::Text> mName;
};

}  // namespace game
