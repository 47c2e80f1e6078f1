#include "game/ui/SaveFailureNotice.h"

#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/world/World.h"
#include "game/base/EScreen.h"
#include "engine/loc/Localization.h"

namespace game {
namespace {

// The notice in the current language; the English text when the table lacks it.
std::string NoticeText(const eng::World& aWorld) {
    std::string text = aWorld.GetLocalization().Translate(SaveFailureNotice::TERM);
    return text.empty() ? std::string(SaveFailureNotice::FALLBACK_TEXT) : text;
}

// Above every screen layer's canvases.
constexpr int SORTING_ORDER = 10000;

SaveFailureNotice* Find(const eng::World& aWorld) {
    return aWorld.FindObjectOfType<SaveFailureNotice>(true);
}

// The notice's objects: a canvas, an opaque band near the top, the label on it.
SaveFailureNotice* Make(eng::World& aWorld) {
    eng::SceneObject* root = aWorld.CreateObject(SaveFailureNotice::OBJECT_NAME);
    aWorld.MarkSurvivesSceneLoads(root);
    auto* canvas = root->AddComponent<eng::Canvas>();
    canvas->SetSortingLayerName(std::string(ScreenLayerName(EScreenLayers::Debug)));
    canvas->SetSortingOrder(SORTING_ORDER);

    eng::SceneObject* panel = aWorld.CreateObject("Panel", root);
    auto* place = panel->AddComponent<eng::RectTransform>();
    place->m_AnchorMin = {0.06f, 0.0f};
    place->m_AnchorMax = {0.94f, 0.0f};
    place->m_Pivot = {0.5f, 0.0f};
    place->m_AnchoredPosition = {0, 70};  // over the top of the screen (a title, a top bar), clear of its buttons
    place->m_SizeDelta = {0, 200};
    auto* band = panel->AddComponent<eng::Image>();
    band->SetColor(eng::Color{0.56f, 0.1f, 0.13f, 1.0f});
    band->SetRaycastTarget(false);  // the game goes on under it

    eng::SceneObject* textObject = aWorld.CreateObject("Text", panel);
    textObject->AddComponent<eng::RectTransform>()->SetFill();
    auto* label = textObject->AddComponent<eng::Text>();
    label->SetFontSize(52);
    label->SetColor(eng::Color::White());
    return root->AddComponent<SaveFailureNotice>();
}

}  // namespace

void SaveFailureNotice::Show(eng::World& aWorld) {
    SaveFailureNotice* notice = Find(aWorld);
    if (!notice) notice = Make(aWorld);
    // The language may have changed since the notice was made.
    if (auto* label = notice->GetObject().GetComponentInChildren<eng::Text>(true))
        label->SetText(NoticeText(aWorld));
    notice->mHideAt = aWorld.GetTime().unscaledTime + SHOW_SECONDS;
    notice->GetObject().SetActive(true);
}

bool SaveFailureNotice::IsShowing(const eng::World& aWorld) {
    const SaveFailureNotice* notice = Find(aWorld);
    return notice && notice->GetObject().IsActiveInHierarchy();
}

void SaveFailureNotice::OnUpdate() {
    if (GetWorld().GetTime().unscaledTime >= mHideAt) GetObject().SetActive(false);
}

}  // namespace game
