/*
 * Drives a paged help popup from one index, currentID, which stays between 0 and tutoStepCount -
 * 1. OnInit fixes the page count and the starting page, then draws the page and sets the arrow
 * buttons; each later step moves the index by one and repeats those last two calls. Closing by the
 * back button records in the save that the tutorial was seen and announces the closing before the
 * base class acts on the click.
 */
#include "game/menus/TutorialPopupScreen.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/loc/Localization.h"
#include "engine/world/World.h"
#include "game/base/FindService.h"
#include "game/base/GameServices.h"
#include "game/events/EventManager.h"
#include "game/screens/ScreenShortcuts.h"
#include "game/save/SaveManager.h"
#include "game/audio/AudioEvents.h"

namespace game {

void TutorialPopupScreen::Describe(eng::Fields<TutorialPopupScreen>& f) {
    f.Inherit<BaseAppScreen>();
    f.Field("tutoIMG", &TutorialPopupScreen::tutoIMG);
    f.Field("titleText", &TutorialPopupScreen::titleText);
    f.Field("nextBTN", &TutorialPopupScreen::nextBTN);
    f.Field("previousBTN", &TutorialPopupScreen::previousBTN);
}

void TutorialPopupScreen::OnInit(const std::any& aParameter) {
    if (eng::Button* next = nextBTN.Get()) next->onClick.AddListener(this, &TutorialPopupScreen::NextTuto);
    if (eng::Button* previous = previousBTN.Get()) previous->onClick.AddListener(this, &TutorialPopupScreen::PreviousTuto);
    // The texts are translated once here and kept, so SetVisual only has to index the array.
    const eng::Localization& loc = GetWorld().GetLocalization();
    for (int i = 0; i < PAGE_COUNT; ++i) tutoTextArray[i] = loc.Translate(PAGE_TERMS[i]);

    // The page count follows the picture list: 2 pictures give 2 pages, 5 give 3, and an empty
    // list or no service gives 3, so the texts can still be paged through without pictures. It
    // must be set before the clamp below uses it.
    const IGameService* game = FindService<IGameService>();
    const std::vector<std::string>* pictures = game ? &game->GetTutoSprites() : nullptr;
    // The texts exist for three pages only: more pictures than that are not pages.
    tutoStepCount = pictures && !pictures->empty() ? std::min<int>(static_cast<int>(pictures->size()), PAGE_COUNT)
                                                   : PAGE_COUNT;
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so the
    // parameter's exact type picks the mode. With neither a bool nor an int, currentID keeps its
    // value.
    if (const bool* firstTime = std::any_cast<bool>(&aParameter)) {
        currentID = 0;
        firstTimeInTuto = *firstTime;
        SetBackAvailable(false);
    } else if (const int* page = std::any_cast<int>(&aParameter)) {
        // With 3 pages, a request for page 5 opens page 2 and a request for -1 opens page 0, each
        // with a warning.
        currentID = std::clamp(*page, 0, tutoStepCount - 1);
        if (currentID != *page) eng::Log::Warning("TutoPopup: there is no page " + std::to_string(*page));
    }
    SetVisual();
    CheckToLockBtn();
    BaseAppScreen::OnInit(aParameter);
}

void TutorialPopupScreen::SetBackAvailable(bool aAvailable) {
    if (eng::Button* back = m_BtnBack.Get()) {
        back->SetInteractable(aAvailable);
        if (eng::Text* label = back->GetObject().GetComponentInChildren<eng::Text>())
            label->SetColor(eng::Color{1, 1, 1, aAvailable ? 1.0f : 0.5f});
    }
    // Set even when the screen has no back button object, since this access setting is separate
    // from the button's own interactable state.
    SetBackButtonAccess(aAvailable ? EBackButtonAccess::Allowed : EBackButtonAccess::NotAllowed);
}

void TutorialPopupScreen::SetVisual() {
    const IGameService* game = FindService<IGameService>();
    const std::vector<std::string>* pictures = game ? &game->GetTutoSprites() : nullptr;
    // The bound check matters when the list is empty: there are then still 3 pages but no sprite
    // to index, and the image keeps what it had.
    if (eng::Image* image = tutoIMG.Get(); image && pictures && currentID < static_cast<int>(pictures->size()))
        image->SetSprite((*pictures)[currentID]);
    if (eng::Text* label = titleText.Get()) label->SetText(tutoTextArray[currentID]);
    PostAudioEvent(GetObject(), PAGE_SOUND);
}

// With three pages, page 0 turns "previous" off, page 1 turns both on and page 2 turns "next" off.
// At either end the other button is left as it was.
void TutorialPopupScreen::CheckToLockBtn() {
    eng::Button* next = nextBTN.Get();
    eng::Button* previous = previousBTN.Get();
    if (currentID < tutoStepCount - 1) {
        if (currentID != 0) {
            if (next) next->SetInteractable(true);
            if (previous) previous->SetInteractable(true);
        } else if (previous) {
            previous->SetInteractable(false);
        }
    } else if (next) {
        next->SetInteractable(false);
    }
}

void TutorialPopupScreen::NextTuto() {
    if (currentID >= tutoStepCount - 1) return;  // a press queued before the button went dead
    ++currentID;
    // In first-time mode the way out opens on reaching the last page and stays open when the
    // player pages back, as PreviousTuto doesn't lock it again.
    if (firstTimeInTuto && currentID == tutoStepCount - 1) SetBackAvailable(true);
    SetVisual();
    CheckToLockBtn();
}

void TutorialPopupScreen::PreviousTuto() {
    if (currentID <= 0) return;
    --currentID;
    SetVisual();
    CheckToLockBtn();
}

void TutorialPopupScreen::OnBtnClickBack() {
    if (SaveManager::IsInstantiated()) {
        SaveManager& saves = *SaveManager::Instance();
        // Saves only on the first closing; later ones find the flag set and write nothing. The
        // flag is stored before the event goes out, so listeners already see it.
        if (!saves.GetUserSave().TutoAlreadyShown()) {
            saves.GetUserSave().SetTutoAlreadyShown(true);
            saves.Save();
        }
    }
    if (EventManager::IsInstantiated()) EventManager::Instance()->Dispatch(EGlobalEvent::OnTutoPopupClosed);
    BaseAppScreen::OnBtnClickBack();
}

void TutorialPopupScreen::OnBeforeShow() {
    BaseAppScreen::OnBeforeShow();
    BindBackButton(*this);
}

void TutorialPopupScreen::OnHide(bool aBackward) {
    BaseAppScreen::OnHide(aBackward);
    PostAudioEvent(GetObject(), CLOSE_SOUND);
}

void TutorialPopupScreen::OnBeforeHide() {
    // Undoes OnBeforeShow in reverse order: unbinding comes before the base class's part.
    UnbindBackButton(*this);
    BaseAppScreen::OnBeforeHide();
    PostAudioEvent(GetObject(), CLOSE_SOUND);
}

void TutorialPopupScreen::OnDestroy() {
    // This drops every listener on the two buttons, including those that other code may have
    // added.
    if (eng::Button* next = nextBTN.Get()) next->onClick.RemoveAllListeners();
    if (eng::Button* previous = previousBTN.Get()) previous->onClick.RemoveAllListeners();
    BaseAppScreen::OnDestroy();
}

}  // namespace game
