/*
 * Points the player to a constellation left to reveal, with a marker at the edge of the screen
 * and, after a long fruitless search, a hint. OnUpdate picks the target anew, works out direction,
 * place and opacity through GuideGeometry, and moves the dot; Render adds an arrowhead from the
 * same mPoint, mDirection and mOpacity. The marker's area shrinks while panels cover the top of
 * the screen, followed through mTopBand. Events sent by the sky, the scanning and the HUD's menu
 * reach it through Listen.
 */
#include "game/hunt/HuntGuide.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/loc/Localization.h"
#include "engine/render/Camera.h"
#include "engine/scene/Content.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/World.h"
#include "game/camera/Venue.h"
#include "game/events/ListenerSwitch.h"
#include "game/hunt/GuideGeometry.h"
#include "game/hunt/HUDScreen.h"
#include "game/save/SaveRecords.h"
#include "game/sky/CamConstellationDetection.h"
#include "game/sky/Constellation.h"
#include "game/sky/SkyStation.h"
#include "game/sky/SkyStationData.h"

namespace game {
namespace {

constexpr float MARKER_CANVAS_SIZE = 64;  // the marker's dot, canvas units
// A full fade takes a sixth of a second.
constexpr float FADE_PER_SECOND = 6;      // how fast the marker follows its opacity
constexpr float BAND_PER_SECOND = 1200;   // canvas units a second the top band follows the panels
// The panels along the top of the hunt the marker keeps below while they show:
// the HUD's top bar and find banner, the hunt screen's message.
constexpr const char* HUD_TOP_PANELS[] = {"Panel/TopBar", "Panel/Notification"};
constexpr const char* SCREEN_TOP_PANELS[] = {"Panel/MessagePanel"};
constexpr float PANEL_GAP = 20;  // canvas units between a panel and the marker's band
const eng::Color MARKER_COLOR{1.0f, 0.93f, 0.7f, 1.0f};

// A constellation without save data counts as never found.
bool FoundBefore(const Constellation& aConstellation) {
    const auto& data = aConstellation.GetConstellationData();
    return data && data->isFound;
}

}  // namespace

HuntGuide* HuntGuide::Create(eng::SceneObject& aCanvas) {
    eng::World& world = aCanvas.GetWorld();
    eng::SceneObject* root = world.CreateObject(OBJECT_NAME, &aCanvas);
    root->AddComponent<eng::RectTransform>()->SetFill();

    // Only the dot is an object; its arrowhead is drawn in Render, since it has to turn with the
    // direction.
    eng::SceneObject* marker = world.CreateObject("Marker", root);
    auto* place = marker->AddComponent<eng::RectTransform>();
    // Anchored at the centre of the canvas, which is why OnUpdate subtracts half the canvas size
    // from the marker's place.
    place->m_AnchorMin = place->m_AnchorMax = {0.5f, 0.5f};
    place->m_Pivot = {0.5f, 0.5f};
    place->m_SizeDelta = {MARKER_CANVAS_SIZE, MARKER_CANVAS_SIZE};
    auto* dot = marker->AddComponent<eng::Image>();
    dot->SetSprite("ui/sparkle");
    dot->SetColor(MARKER_COLOR);
    dot->SetRaycastTarget(false);
    marker->SetActive(false);

    eng::SceneObject* hintObject = world.CreateObject("Hint", root);
    auto* hintPlace = hintObject->AddComponent<eng::RectTransform>();
    hintPlace->m_AnchorMin = {0.08f, 0.5f};
    hintPlace->m_AnchorMax = {0.92f, 0.5f};
    hintPlace->m_Pivot = {0.5f, 0.0f};
    hintPlace->m_AnchoredPosition = {0, 330};  // under the scan frame, clear of the message and the arrow's label
    hintPlace->m_SizeDelta = {0, 125};
    auto* hint = hintObject->AddComponent<eng::Text>();
    hint->SetFontSize(46);
    hint->SetColor(eng::Color{1, 1, 1, 0.92f});
    hint->SetRaycastTarget(false);
    hintObject->SetActive(false);

    auto* guide = root->AddComponent<HuntGuide>();
    guide->mMarker = marker;
    guide->mHint = hint;
    return guide;
}

void HuntGuide::OnStart() {
    if (const eng::Content* content = GetWorld().GetContent()) {
        // A venue that cannot be loaded must not stop the hunt. The error is logged, and mEnabled
        // keeps its value because the assignment comes after the load.
        try {
            const Venue venue = LoadVenue(content->Root());
            mEnabled = venue.guidance;
            if (!venue.guidanceProblem.empty()) eng::Log::Error("Guidance stays on: " + venue.guidanceProblem);
        } catch (const std::exception& e) {
            eng::Log::Error(std::string("Guidance stays on: ") + e.what());
        }
    }
    Listen(true);
}

void HuntGuide::OnDestroy() {
    if (mListening) Listen(false);
}

void HuntGuide::Listen(bool aOn) {
    SetListener<&HuntGuide::OnLooking>(EGlobalEvent::OnLookingForConstellation, this, aOn);
    SetListener<&HuntGuide::OnStopLooking>(EGlobalEvent::OnStopLookingForConstellation, this, aOn);
    SetListener<&HuntGuide::OnMenuOpened>(EGlobalEvent::OnCollectionMenuOpened, this, aOn);
    SetListener<&HuntGuide::OnMenuClosed>(EGlobalEvent::OnCollectionMenuClosed, this, aOn);
    SetListener<&HuntGuide::OnProgress>(EGlobalEvent::OnConstellationFound, this, aOn);
    // The start of a scan counts as progress as well as a find, so both events share one handler.
    SetListener<&HuntGuide::OnProgress>(EGlobalEvent::OnScanningConstellation, this, aOn);
    SetListener<&HuntGuide::OnSkyCreated>(EGlobalEvent::OnSkyStationCreated, this, aOn);
    mListening = aOn;
}

// Chooses among the constellations that are active and not yet revealed; null when there are none,
// or until both the sky and the detector have been found. The angle is measured from the current
// view, so the choice can change as the player turns.
Constellation* HuntGuide::Target() const {
    const SkyStation* sky = mSky.Get();
    const CamConstellationDetection* detector = mDetector.Get();
    if (!sky || !detector) return nullptr;
    const eng::SceneObject& eye = detector->GetObject();
    // One never found comes first; once all of this sky are in the collection, any left to reveal.
    Constellation* best = nullptr;
    bool bestNew = false;
    float bestAngle = 0;
    for (const eng::Ref<Constellation>& ref : sky->GetConstellationList()) {
        Constellation* c = ref.Get();
        if (!c || c->IsRevealed() || !c->GetObject().IsActiveInHierarchy()) continue;
        const bool isNew = !FoundBefore(*c);
        const float angle =
            TurnTowards(eye.GetRotation(), c->GetObject().GetPosition() - eye.GetPosition()).offCentreDegrees;
        // Being new outweighs being near: a new one 120 degrees away beats a known one at 10.
        // Within the same group the smaller angle wins, and equal angles keep the earlier in the
        // list.
        if (!best || (isNew && !bestNew) || (isNew == bestNew && angle < bestAngle)) {
            best = c;
            bestNew = isNew;
            bestAngle = angle;
        }
    }
    return best;
}

void HuntGuide::OnUpdate() {
    eng::World& world = GetWorld();
    const float dt = world.GetTime().deltaTime;
    // Looked up once each is there: the sky comes a few frames after the screen.
    if (!mSky) mSky = world.FindObjectOfType<SkyStation>();
    if (!mDetector) mDetector = world.FindObjectOfType<CamConstellationDetection>();
    // Tried again each frame until at least one panel is found, since the HUD may appear later
    // than this screen.
    if (mTopPanels.empty()) FindTopPanels();
    const CamConstellationDetection* detector = mDetector.Get();
    Constellation* target = mEnabled && !mAway && !mMenuOpen ? Target() : nullptr;
    float wanted = 0;
    // While a constellation is being tracked the player is already looking at it, so the marker
    // fades out.
    if (target && detector && !detector->GetConstellationTracked()) {
        const eng::SceneObject& eye = detector->GetObject();
        const GuideTurn turn = TurnTowards(eye.GetRotation(), target->GetObject().GetPosition() - eye.GetPosition());
        const eng::Camera* camera = detector->GetComponent<eng::Camera>();
        // The field of view is halved because MarkerOpacity expects the angle from the centre to
        // the edge; without a camera component 60 degrees is assumed.
        wanted = MarkerOpacity(turn.offCentreDegrees, (camera ? camera->m_FieldOfView : 60.0f) / 2);
        const eng::Vector2 screen = world.GetUi().ScreenSize();
        // Direction and point change only while there is something to point at, so a marker that
        // is fading out stays where it was last seen.
        mDirection = turn.direction;
        const float margin = EDGE_MARGIN * std::min(screen.x, screen.y);
        // Bands are in canvas units, while EdgePoint works in screen pixels, hence the conversion.
        // mTopBand still has the last frame's value here; it moves on further down.
        const float top = world.GetUi().CanvasToScreen({0, mTopBand}).y + margin;
        const float bottom = world.GetUi().CanvasToScreen({0, HUD_BAND}).y + margin;
        mPoint = EdgePoint(screen, turn.direction, {margin, top, screen.x - 2 * margin, screen.y - top - bottom});
    }
    // Moves towards the wanted opacity by a limited step and stops exactly on it. At 60 frames a
    // second the step is 0.1, so a marker appears in ten frames.
    mOpacity = wanted > mOpacity ? std::min(wanted, mOpacity + FADE_PER_SECOND * dt)
                                 : std::max(wanted, mOpacity - FADE_PER_SECOND * dt);

    if (eng::SceneObject* marker = mMarker.Get()) {
        // The same threshold as in Render, so dot and arrowhead vanish together.
        marker->SetActive(mOpacity > 0.01f);
        if (auto* place = marker->GetComponent<eng::RectTransform>())
            place->m_AnchoredPosition = world.GetUi().ScreenToCanvas(mPoint) - world.GetUi().CanvasSize() / 2;
        if (auto* dot = marker->GetComponent<eng::Image>())
            dot->SetColor({MARKER_COLOR.r, MARKER_COLOR.g, MARKER_COLOR.b, mOpacity});
    }

    const float band = TopPanelsBottom();
    // Slides instead of jumping, so the marker glides clear when the banner comes or goes: a
    // change of 120 units takes a tenth of a second.
    mTopBand = band > mTopBand ? std::min(band, mTopBand + BAND_PER_SECOND * dt)
                               : std::max(band, mTopBand - BAND_PER_SECOND * dt);

    // The hint waits for HINT_SECONDS of hunting without a find or a reveal begun.
    const bool hunting = target != nullptr && detector && !detector->GetConstellationTracked();
    // Time spent in the menu or tracking is not added, but does not reset the wait here either.
    if (hunting) mSinceProgress += dt;
    if (eng::Text* hint = mHint.Get()) {
        const bool show = hunting && mSinceProgress >= HINT_SECONDS;
        // Translated only when the hint is about to appear, not on each frame it shows.
        if (show && !hint->GetObject().IsActiveInHierarchy()) hint->SetText(world.GetLocalization().Translate(HINT_TERM));
        hint->GetObject().SetActive(show);
    }
}

void HuntGuide::FindTopPanels() {
    // The guide lives under a canvas of the hunt screen; the HUD is a screen of its own.
    const eng::SceneObject* canvas = GetObject().GetParent();
    const eng::SceneObject* screen = canvas ? canvas->GetParent() : nullptr;
    const HUDScreen* hud = GetWorld().FindObjectOfType<HUDScreen>();
    // Nothing is stored until both screens exist. A list with only one screen's panels would no
    // longer be empty, and OnUpdate would stop searching.
    if (!screen || !hud) return;
    for (const char* path : SCREEN_TOP_PANELS)
        if (eng::SceneObject* panel = screen->Find(path)) mTopPanels.emplace_back(panel);
    for (const char* path : HUD_TOP_PANELS)
        if (eng::SceneObject* panel = hud->GetObject().Find(path)) mTopPanels.emplace_back(panel);
}

float HuntGuide::TopPanelsBottom() const {
    // The fixed HUD band is the least that is kept free, even with no panel showing.
    float bottom = HUD_BAND;
    for (const eng::Ref<eng::SceneObject>& ref : mTopPanels) {
        const eng::SceneObject* panel = ref.Get();
        if (!panel || !panel->IsActiveInHierarchy()) continue;
        const eng::CanvasGroup* group = panel->GetComponent<eng::CanvasGroup>();
        // A panel can be active and yet faded out; it must not hold the marker down.
        if (group && group->m_Alpha < 0.05f) continue;
        const eng::Rect rect = eng::RectTransform::RectOf(*panel);
        // The lowest panel decides. One starting at y 40 and 200 high asks for 40 + 200 + 20 =
        // 260.
        bottom = std::max(bottom, rect.y + rect.height + PANEL_GAP);
    }
    return bottom;
}

void HuntGuide::Render(eng::RenderContext& aContext) {
    if (mOpacity <= 0.01f) return;
    // An arrowhead past the dot, pointing the way to turn: a narrow filled
    // triangle reads as a pointer at any angle (an open chevron on a
    // diagonal reads as a letter).
    const eng::Vector2 screen = aContext.View().Screen();
    const float size = 0.045f * std::min(screen.x, screen.y);
    const eng::Vector2 along = mDirection;
    // The direction turned by a quarter, with the same unit length, so the arrowhead keeps its
    // shape at any angle.
    const eng::Vector2 across{-along.y, along.x};
    // With a narrower side of 1080 pixels, size is 48.6: the tip lies 78 pixels from the dot's
    // centre, and the base lies at 34 and is 48.6 wide.
    const eng::Vector2 tip = mPoint + along * (size * 1.6f);
    const eng::Vector2 back = mPoint + along * (size * 0.7f);
    const eng::Color color{MARKER_COLOR.r, MARKER_COLOR.g, MARKER_COLOR.b, mOpacity};
    aContext.AddScreenTriangle(tip, back + across * size * 0.5f, back - across * size * 0.5f, color);
}

}  // namespace game
