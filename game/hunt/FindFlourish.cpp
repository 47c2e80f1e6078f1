/*
 * Draws the feedback for a reveal and a find over a canvas. OnUpdate reads the tracked
 * constellation's animator into mProgress, which Render turns into a ring, while the found event
 * starts particle bursts and the rise of one picture that is reused from find to find. mRiseAge is
 * the clock of that rise: OnFound sets it to 0, and UpdateRise advances it and hides the picture
 * when the time is up. The station's colours come by an event of their own and are kept for later
 * bursts.
 */
#include "game/hunt/FindFlourish.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/loc/Localization.h"
#include "engine/math/Mathf.h"
#include "engine/render/CameraView.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/World.h"
#include "game/base/ComfortSettings.h"
#include "game/base/FindService.h"
#include "game/base/GameServices.h"
#include "game/events/ListenerSwitch.h"
#include "game/screens/ScreenManager.h"
#include "game/sky/CamConstellationDetection.h"
#include "game/sky/Constellation.h"
#include "game/sky/SkyStationData.h"
#include "game/ui/LocUtils.h"

namespace game {

// Asked anew at each use, so a changed comfort setting takes effect without a restart of the hunt.
bool FindFlourish::ShowsMotion() const { return motion && !Comfort(GetWorld()).reducedMotion; }
namespace {

constexpr const char* REVEALING_STATE = "Revealing";
constexpr float PICTURE_SIZE = 360;        // canvas units, once it has grown
constexpr float RISE_HEIGHT = 300;         // canvas units above the centre where it stops
constexpr float BURST_DISTANCE = 15;       // from the screen camera, scene units
constexpr float RING_RADIUS = 0.15f;       // of the screen's narrower side
constexpr int RING_SEGMENTS = 72;
const eng::Color RING_COLOR{1.0f, 0.93f, 0.7f, 1.0f};
const eng::Color GOLD{1.0f, 0.82f, 0.35f, 1.0f};
// Bursts for a sky whose station data is not known.
const std::vector<eng::Color> PLAIN_COLORS{{0.75f, 0.9f, 1.0f, 1.0f}, {1.0f, 0.93f, 0.7f, 1.0f}};

eng::Color WithAlpha(eng::Color aColor, float aAlpha) { return {aColor.r, aColor.g, aColor.b, aAlpha}; }

}  // namespace

FindFlourish* FindFlourish::Create(eng::SceneObject& aCanvas) {
    eng::World& world = aCanvas.GetWorld();
    eng::SceneObject* root = world.CreateObject(OBJECT_NAME, &aCanvas);
    root->AddComponent<eng::RectTransform>()->SetFill();

    // Drawn by Render; the object says in a ui dump that the ring is up.
    eng::SceneObject* ring = world.CreateObject("Ring", root);
    ring->AddComponent<eng::RectTransform>()->SetFill();
    ring->SetActive(false);

    eng::SceneObject* picture = world.CreateObject("FoundPicture", root);
    auto* place = picture->AddComponent<eng::RectTransform>();
    place->m_AnchorMin = place->m_AnchorMax = {0.5f, 0.5f};
    place->m_Pivot = {0.5f, 0.5f};
    place->m_SizeDelta = {PICTURE_SIZE, PICTURE_SIZE};

    eng::SceneObject* halo = world.CreateObject("Halo", picture);
    auto* haloPlace = halo->AddComponent<eng::RectTransform>();
    haloPlace->SetFill();
    auto* haloImage = halo->AddComponent<eng::Image>();
    haloImage->SetSprite("ui/sparkle");
    haloImage->SetMaterial("Glow");
    haloImage->SetColor(GOLD);
    haloImage->SetRaycastTarget(false);
    halo->SetActive(false);

    eng::SceneObject* art = world.CreateObject("Art", picture);
    art->AddComponent<eng::RectTransform>()->SetFill();
    auto* image = art->AddComponent<eng::Image>();
    image->SetRaycastTarget(false);

    // The name hangs from the picture's lower edge, since y runs down here. Its anchors reach half
    // a picture past each side, so it is twice as wide as the picture and grows with it: 720 units
    // at full size.
    eng::SceneObject* nameObject = world.CreateObject("Name", picture);
    auto* namePlace = nameObject->AddComponent<eng::RectTransform>();
    namePlace->m_AnchorMin = {-0.5f, 1.0f};
    namePlace->m_AnchorMax = {1.5f, 1.0f};
    namePlace->m_Pivot = {0.5f, 0.0f};
    namePlace->m_AnchoredPosition = {0, 10};
    namePlace->m_SizeDelta = {0, 90};
    auto* name = nameObject->AddComponent<eng::Text>();
    name->SetFontSize(64);
    name->SetColor(eng::Color::White());
    name->SetRaycastTarget(false);
    picture->SetActive(false);

    // The component comes last, when the objects it refers to exist. The references are checked at
    // each use, so losing one of these objects drops only its part of the flourish.
    auto* flourish = root->AddComponent<FindFlourish>();
    flourish->mRing = ring;
    flourish->mPicture = picture;
    flourish->mHalo = halo;
    flourish->mArt = image;
    flourish->mName = name;
    return flourish;
}

void FindFlourish::OnStart() {
    mColors = PLAIN_COLORS;
    Listen(true);
}

void FindFlourish::OnDestroy() {
    // An object destroyed before its OnStart has nothing to remove.
    if (mListening) Listen(false);
}

void FindFlourish::Listen(bool aOn) {
    SetListener<&FindFlourish::OnSkyCreated>(EGlobalEvent::OnSkyStationCreated, this, aOn);
    SetListener<&FindFlourish::OnFound>(EGlobalEvent::OnConstellationFoundWithParam, this, aOn);
    mListening = aOn;
}

void FindFlourish::OnSkyCreated(const SkyStationData* aData) {
    // Missing data and an empty list both fall back to the plain colours, so mColors is not left
    // empty and a find has something to burst.
    mColors = aData && !aData->AuroreTexture().empty() ? aData->AuroreTexture() : PLAIN_COLORS;
}

// Clears the progress at once, so the ring does not linger until the next OnUpdate. A
// constellation found before gets the same flourish as a new one.
void FindFlourish::OnFound(bool /*aAlreadyFound*/, bool aRare) {
    mProgress = -1;
    if (ShowsMotion()) {
        // Each further colour flies 1.5 faster than the one before (4.5, 6, 7.5), which spreads
        // the colours into nested shells instead of one mixed cloud.
        for (std::size_t i = 0; i < mColors.size(); ++i)
            Burst(mColors[i], 28, 4.5f + 1.5f * static_cast<float>(i), 1.3f, 0.32f);
        if (aRare) {
            // Lighter than the colours: additive dots piled at the centre turn white and hide the find.
            Burst(WithAlpha(GOLD, 0.55f), 60, 9.0f, 2.0f, 0.42f);
            Burst(WithAlpha(eng::Color::White(), 0.35f), 16, 2.5f, 2.4f, 0.5f);
        }
    }
    // The event does not say which constellation was found, so LatestFind has to be filled before
    // it is sent. Without a record the bursts still show, but no picture rises.
    const LatestFind& find = GetWorld().Local<LatestFind>();
    eng::SceneObject* picture = mPicture.Get();
    if (!find.any || !picture) return;
    const IGameService* game = FindService<IGameService>();
    if (eng::Image* art = mArt.Get(); art && game)
        art->SetSprite(game->ConstellationSprite(find.constellation, IGameService::EConstellationPicture::Found));
    if (eng::Text* name = mName.Get())
        name->SetText(GetWorld().GetLocalization().Translate(LocUtils::NameTerm(find.constellation)));
    // Set both ways because the picture is reused: a common find after a rare one has to lose the
    // halo.
    if (eng::SceneObject* halo = mHalo.Get()) halo->SetActive(aRare);
    // A find during a rise starts the rise over with the new picture.
    mRiseAge = 0;
    picture->SetActive(true);
    // Puts the picture at its starting size and zero opacity now; otherwise it could be drawn once
    // as the last rise left it.
    UpdateRise(0);
}

// Each burst is an object of its own in front of the screen camera, at the middle of the screen.
// Without a camera there is no place to put it, and nothing is made.
void FindFlourish::Burst(eng::Color aColor, int aCount, float aSpeed, float aLifetime, float aSize) {
    eng::World& world = GetWorld();
    const eng::Camera* camera = ScreenManager::IsInstantiated() ? ScreenManager::Instance()->Camera() : nullptr;
    if (!camera) return;
    const eng::Vector2 screen = world.GetUi().ScreenSize();
    eng::SceneObject* object = world.CreateObject("Burst", &GetObject());
    object->SetPosition(eng::CameraView(*camera, screen).ScreenToWorld(screen / 2, BURST_DISTANCE));
    auto* particles = object->AddComponent<eng::ParticleSystem>();
    // All the dots leave in one go: the steady emission is off and the system does not loop. It
    // then removes itself, so nobody has to keep track of it.
    particles->m_Burst = aCount;
    particles->m_EmissionRate = 0;
    particles->m_Duration = 0.05f;
    particles->m_Looping = false;
    particles->m_Lifetime = aLifetime;
    particles->m_Speed = aSpeed;
    particles->m_SpeedJitter = 0.45f;
    particles->m_Gravity = 1.5f;
    particles->m_StartSize = aSize;
    particles->m_EndSize = 0.04f;
    particles->m_StartColor = aColor;
    particles->m_EndColor = WithAlpha(aColor, 0);
    particles->m_Flat = true;
    particles->m_DestroyWhenDone = true;
    // Made from count and speed, so bursts of equal count scatter differently: 28 dots at 4.5 give
    // 868 + 45 = 913, at 6 they give 928.
    particles->m_Seed = aCount * 31 + static_cast<int>(aSpeed * 10);
}

void FindFlourish::UpdateRise(float aDeltaTime) {
    eng::SceneObject* picture = mPicture.Get();
    if (mRiseAge < 0 || !picture) return;
    mRiseAge += aDeltaTime;
    // The negative age marks that nothing rises, which the check at the top relies on until the
    // next find.
    if (mRiseAge >= RISE_SECONDS) {
        mRiseAge = -1;
        picture->SetActive(false);
        return;
    }
    const float t = mRiseAge / RISE_SECONDS;
    // The factor 1.6 ends the climb after 2.6 / 1.6 = 1.625 seconds; the picture then stands still
    // for the rest of its time.
    const float rise = eng::Mathf::SmoothStep(0, 1, std::min(1.0f, t * 1.6f));
    // Fades in over the first 0.25 seconds and out over the last 0.6. The two do not overlap, so
    // one factor is always 1: at 2.3 seconds the opacity is 0.3 / 0.6 = 0.5.
    const float alpha = std::min(1.0f, mRiseAge / 0.25f) * std::min(1.0f, (RISE_SECONDS - mRiseAge) / 0.6f);
    if (auto* place = picture->GetComponent<eng::RectTransform>()) {
        // Grows from 198 to 360 units while it climbs; the negative y below moves it up.
        const float size = PICTURE_SIZE * (0.55f + 0.45f * rise);
        place->m_SizeDelta = {size, size};
        place->m_AnchoredPosition = {0, -RISE_HEIGHT * rise};
    }
    // Replaces only the alpha, so the halo stays gold and the fade does not build up from frame to
    // frame.
    for (eng::Image* image : picture->GetComponentsInChildren<eng::Image>(true)) {
        const eng::Color c = image->GetColor();
        image->SetColor(WithAlpha(c, alpha));
    }
    if (eng::Text* name = mName.Get()) name->SetColor(WithAlpha(eng::Color::White(), alpha));
}

void FindFlourish::OnUpdate() {
    if (!mDetector) mDetector = GetWorld().FindObjectOfType<CamConstellationDetection>();
    const CamConstellationDetection* detector = mDetector.Get();
    const Constellation* tracked = detector ? detector->GetConstellationTracked() : nullptr;
    const eng::Animator* animator = tracked ? tracked->Animator() : nullptr;
    // A constellation already revealed shows no ring, even if its animator is still in the
    // revealing state. The clamp keeps Render's share within the full circle.
    mProgress = animator && !tracked->IsRevealed() && animator->IsInState(REVEALING_STATE)
                    ? eng::Mathf::Clamp01(animator->GetNormalizedTime())
                    : -1;
    // The same condition as at the top of Render, so the marker object agrees with what is drawn.
    if (eng::SceneObject* ring = mRing.Get()) ring->SetActive(ShowsMotion() && mProgress >= 0);
    UpdateRise(GetWorld().GetTime().deltaTime);
}

void FindFlourish::Render(eng::RenderContext& aContext) {
    if (!ShowsMotion() || mProgress < 0) return;
    const eng::Vector2 screen = aContext.View().Screen();
    const eng::Vector2 centre = screen / 2;
    const float radius = RING_RADIUS * std::min(screen.x, screen.y);
    const float width = std::max(2.0f, radius * 0.06f);
    // The whole ring faint, the part done bright, from the top clockwise.
    const auto point = [&](float aTurn) {
        // Turn 0 is the top and 0.25 the right, because screen y runs down and the cosine is
        // subtracted.
        const float angle = aTurn * 2 * 3.14159265f;
        return eng::Vector2{centre.x + radius * std::sin(angle), centre.y - radius * std::cos(angle)};
    };
    // Each segment spans 5 degrees. The one holding the current progress is drawn twice, faint in
    // full and bright up to the progress, so the ring fills smoothly: at 0.51 that is segment 36,
    // which runs from 0.5 to 0.514.
    for (int i = 0; i < RING_SEGMENTS; ++i) {
        const float from = static_cast<float>(i) / RING_SEGMENTS;
        const float to = static_cast<float>(i + 1) / RING_SEGMENTS;
        if (to > mProgress) aContext.AddScreenLine(point(from), point(to), width * 0.6f, WithAlpha(RING_COLOR, 0.22f));
        // Each bright piece overlaps the last a little: no seams where their soft ends meet.
        if (from < mProgress)
            aContext.AddScreenLine(point(from - 0.25f / RING_SEGMENTS), point(std::min(to, mProgress)), width, RING_COLOR);
    }
}

}  // namespace game
