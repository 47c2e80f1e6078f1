#include "game/ui/SaveFailureNotice.h"

#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/world/World.h"
#include "game/base/EScreen.h"
#include "game/ui/LocUtils.h"

namespace game {
namespace {

// Above every screen layer's canvases.
constexpr int SORTING_ORDER = 10000;

SaveFailureNotice* Find(const eng::World& aWorld) {
    return aWorld.FindObjectOfType<SaveFailureNotice>(true);
}

// The notice's objects: a canvas, a dark band near the top, the label on it.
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
    place->m_AnchoredPosition = {0, 150};
    place->m_SizeDelta = {0, 150};
    auto* band = panel->AddComponent<eng::Image>();
    band->SetColor(eng::Color{0.55f, 0.08f, 0.1f, 0.92f});
    band->SetRaycastTarget(false);  // the game goes on under it

    eng::SceneObject* textObject = aWorld.CreateObject("Text", panel);
    textObject->AddComponent<eng::RectTransform>()->SetFill();
    auto* label = textObject->AddComponent<eng::Text>();
    label->SetFontSize(52);
    label->SetColor(eng::Color::White());
    LocUtils::SetTextFromLoc(*label, SaveFailureNotice::TERM, SaveFailureNotice::FALLBACK_TEXT);
    return root->AddComponent<SaveFailureNotice>();
}

}  // namespace

void SaveFailureNotice::Show(eng::World& aWorld) {
    SaveFailureNotice* notice = Find(aWorld);
    if (!notice) notice = Make(aWorld);
    // The language may have changed since the notice was made.
    if (auto* label = notice->GetObject().GetComponentInChildren<eng::Text>(true))
        LocUtils::SetTextFromLoc(*label, TERM, FALLBACK_TEXT);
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
