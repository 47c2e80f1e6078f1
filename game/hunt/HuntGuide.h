#pragma once
// Guidance over the hunt: while no constellation of the station's sky lies at
// the centre of the view, a marker at the screen's edge points the shortest
// way to the nearest one still to reveal (one never found first), fading out
// as it comes into view; after HINT_SECONDS without a find or a reveal begun,
// a hint line says what the marker is for. Both stay away while the look-up
// arrow is up or the collection menu is open. A venue with "guidance": false
// has neither.
#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/Renderable.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace game {

class CamConstellationDetection;
class Constellation;
class SkyStation;
class SkyStationData;

class HuntGuide : public eng::Renderable {
public:
    static constexpr const char* OBJECT_NAME = "Guide";
    static constexpr const char* HINT_TERM = "Localization/searchScreen_guideHint";
    static constexpr float HINT_SECONDS = 20;
    static constexpr float EDGE_MARGIN = 0.09f;  // of the screen's narrower side
    // Canvas units the hunt's bottom buttons take at the bottom of the screen,
    // and the least its top bar takes at the top: the marker stays inside
    // them, in the open sky, and below the panels shown along the top.
    static constexpr float HUD_BAND = 240;

    // Makes the guide's objects (the marker and the hint line) under aCanvas.
    static HuntGuide* Create(eng::SceneObject& aCanvas);

    void Render(eng::RenderContext& aContext) override;
    [[nodiscard]] int RenderQueue() const override { return 400; }

    // The constellation the marker points to when it shows: the nearest left to reveal, or none.
    [[nodiscard]] Constellation* Target() const;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Listen(bool aOn);
    // Looks up the panels along the top of the hunt once the HUD is there.
    void FindTopPanels();
    // The bottom, in canvas units, of the lowest panel showing along the top of the hunt.
    [[nodiscard]] float TopPanelsBottom() const;
    void OnLooking() { mAway = false; }
    void OnStopLooking() { mAway = true; }
    void OnMenuOpened() { mMenuOpen = true; }
    void OnMenuClosed() { mMenuOpen = false; }
    void OnProgress() { mSinceProgress = 0; }
    void OnSkyCreated(const SkyStationData*) { mSinceProgress = 0; }

    bool mEnabled = true;  // the venue's "guidance"
    bool mListening = false;
    bool mAway = false;
    bool mMenuOpen = false;
    float mSinceProgress = 0;
    float mOpacity = 0;
    float mTopBand = HUD_BAND;  // canvas units kept clear at the top, easing after the panels
    eng::Vector2 mPoint;      // the marker's centre, screen pixels
    eng::Vector2 mDirection;  // where it points, on the screen
    eng::Ref<SkyStation> mSky;
    eng::Ref<CamConstellationDetection> mDetector;
    eng::Ref<eng::SceneObject> mMarker;
    eng::Ref<eng::Text> mHint;
    std::vector<eng::Ref<eng::SceneObject>> mTopPanels;
};

}  // namespace game
