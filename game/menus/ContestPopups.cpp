/*
 * Fills in the contest's popups and connects their buttons to global events and screens. The
 * derived OnInit methods first set texts, hide or show buttons and add listeners, with
 * ShowContestCalendar replacing the invitation outside the contest's window. They call
 * ContestPopUp::OnInit last, because it measures the panel by the children that are active at that
 * moment. Popups that add listeners remove them again in OnDestroy.
 */
#include "game/menus/ContestPopups.h"

#include <algorithm>
#include <string>

#include "engine/log/Format.h"
#include "engine/loc/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/World.h"
#include "game/base/FindService.h"
#include "game/base/GameServices.h"
#include "game/base/SkyTypes.h"
#include "game/events/EventManager.h"
#include "game/menus/ContestCalendar.h"
#include "game/menus/MainMenuScreen.h"
#include "game/save/SaveManager.h"
#include "game/screens/ScreenManager.h"

namespace game {

void ContestPopUp::Send(EGlobalEvent aEvent) {
    // Without an event manager the event is dropped, and the callers still close their popup.
    if (EventManager::IsInstantiated()) EventManager::Instance()->Dispatch(aEvent);
}

void ContestPopUp::SendContestThenBack() {
    Send(EGlobalEvent::ContestPopupBtnPressed);
    OnBtnClickBack();
}

void ContestPopUp::Unbind(eng::Ref<eng::Button>& aButton) {
    // Clears the button's whole listener list, not just the entry this popup added.
    if (eng::Button* button = aButton.Get()) button->onClick.RemoveAllListeners();
}

namespace {

// The main menu, which holds the contest's settings; every contest popup opens over it.
const MainMenuScreen* Menu() {
    return ScreenManager::IsInstantiated() ? ScreenManager::Instance()->GetScreen<MainMenuScreen>(EScreen::MainMenu)
                                           : nullptr;
}

void HideButtons(std::initializer_list<eng::Ref<eng::Button>*> aButtons) {
    for (eng::Ref<eng::Button>* button : aButtons)
        if (eng::Button* shown = button->Get()) shown->GetObject().SetActive(false);
}

constexpr float PANEL_PADDING = 60;  // canvas units under the panel's last words when no button is left
constexpr float BUTTON_GAP = 40;     // between the last words and the buttons left

// A popup's panel holds its words and pictures from the top and its buttons
// from the bottom. With a button hidden, the panel closes up round what still
// shows, about its centre; it never grows.
void FitPanelToShown(eng::SceneObject& aPanel) {
    auto* panelPlace = aPanel.GetComponent<eng::RectTransform>();
    // Only when both vertical anchors are at the same height is m_SizeDelta.y the panel's height;
    // a panel stretched between two anchors is left alone.
    if (!panelPlace || panelPlace->m_AnchorMin.y != panelPlace->m_AnchorMax.y) return;
    const float height = panelPlace->m_SizeDelta.y;
    // The children are placed in the panel's own space, where y is 0 at the top edge and grows
    // downwards.
    const eng::Rect inside{0, 0, eng::RectTransform::RectOf(aPanel).width, height};
    float fromTop = 0, fromBottom = 0;  // canvas units the shown children take at each end
    bool hiddenAtBottom = false;
    for (const eng::SceneObject* child : aPanel.GetChildren()) {
        const auto* place = child->GetComponent<eng::RectTransform>();
        if (!place) continue;
        // A child stretched from top to bottom is not counted as a button; filling the panel, it
        // makes fromTop the full height, and the panel then keeps its size.
        const bool atBottom = place->m_AnchorMin.y >= 1 && place->m_AnchorMax.y >= 1;
        if (!child->IsActiveSelf()) {
            // Only a hidden child at the bottom calls for a new height; a hidden picture or text
            // further up does not.
            hiddenAtBottom = hiddenAtBottom || atBottom;
            continue;
        }
        const eng::Rect rect = place->Place(inside);
        // For a button this is the distance from the panel's bottom edge up to the button's top
        // edge, so the highest button decides.
        if (atBottom)
            fromBottom = std::max(fromBottom, height - rect.y);
        else
            fromTop = std::max(fromTop, rect.y + rect.height);
    }
    if (!hiddenAtBottom) return;
    // With words ending at 400 and a button reaching 120 up from the bottom, the panel becomes 400
    // + 40 + 120 = 560 high; with no button left it becomes 400 + 60 = 460.
    const float fitted = fromTop + (fromBottom > 0 ? BUTTON_GAP + fromBottom : PANEL_PADDING);
    if (fitted >= height) return;
    panelPlace->m_SizeDelta.y = fitted;
    // Makes up for the pivot so that the centre stays put: shrinking from 900 to 560 moves the
    // position by 0 for a pivot of 0.5, by 170 for 0 and by -170 for 1.
    panelPlace->m_AnchoredPosition.y += (height - fitted) * (1 - panelPlace->m_Pivot.y) - (height - fitted) / 2;
}

}  // namespace

void ContestPopUp::OnInit(const std::any& aParameter) {
    if (eng::SceneObject* panel = GetObject().Find("Panel")) FitPanelToShown(*panel);
    PlainPopUp::OnInit(aParameter);
}

bool ContestPopUp::ShowContestCalendar(std::initializer_list<eng::Ref<eng::Button>*> aInvitations) {
    const MainMenuScreen* menu = Menu();
    const EContestPhase phase = menu ? menu->ContestPhase() : EContestPhase::Open;
    if (phase == EContestPhase::Open) return true;
    const eng::Localization& loc = GetWorld().GetLocalization();
    // menu cannot be null here, since without a menu the phase is Open and the method has already
    // returned.
    if (eng::Text* body = bodyText.Get()) body->SetText(ContestPhaseText(phase, menu->dateToUnlockBig, loc));
    if (eng::Text* title = titleText.Get()) title->SetText(loc.Translate(CLOSED_TITLE_TERM));
    HideButtons(aInvitations);
    return false;
}

void ContestFirstAccessPopUp::OnInit(const std::any& aParameter) {
    ShowContestCalendar({&infoBtn});
    if (eng::Button* info = infoBtn.Get()) info->onClick.AddListener(this, &ContestPopUp::SendContestThenBack);
    ContestPopUp::OnInit(aParameter);
}

void ContestFirstAccessPopUp::OnDestroy() {
    Unbind(infoBtn);
    ContestPopUp::OnDestroy();
}

void ContestReminderPopup::OnInit(const std::any& aParameter) {
    if (eng::Text* count = collectionCountText.Get()) {
        const int found = SaveManager::IsInstantiated() ? SaveManager::Instance()->GetConstellationNumberFounded() : 0;
        const IGameService* game = FindService<IGameService>();
        // The total is one lower outside Christmas time, and also when no game service is found.
        const int total = game && game->IsChristmasTime() ? CONSTELLATION_COUNT : CONSTELLATION_COUNT - 1;
        count->SetText(std::to_string(found) + "/" + std::to_string(total));
    }
    ShowContestCalendar({&infoBtn});
    if (eng::Button* info = infoBtn.Get()) info->onClick.AddListener(this, &ContestPopUp::SendContestThenBack);
    ContestPopUp::OnInit(aParameter);
}

void ContestReminderPopup::OnDestroy() {
    Unbind(infoBtn);
    ContestPopUp::OnDestroy();
}

void BigContestBriefPopUp::OnInit(const std::any& aParameter) {
    // Hidden in every phase, so the panel may close up even while the contest is open.
    if (eng::Button* rules = rulesBtn.Get()) rules->GetObject().SetActive(false);
    ShowContestCalendar({});
    ContestPopUp::OnInit(aParameter);
}

void BigContestCompletedPopUp::OnInit(const std::any& aParameter) {
    if (eng::Button* rules = rulesBtn.Get()) {
        rules->GetObject().SetActive(true);
        rules->onClick.AddListener(this, &BigContestCompletedPopUp::OnRules);
    }
    if (eng::Button* contest = contestBTN.Get()) contest->onClick.AddListener(this, &BigContestCompletedPopUp::OnContest);
    // Only the contest button counts as an invitation; the rules stay within reach after the
    // window has closed.
    ShowContestCalendar({&contestBTN});
    ContestPopUp::OnInit(aParameter);
}

// Closes before the page opens, unlike the info buttons.
void BigContestCompletedPopUp::OnContest() {
    OnBtnClickBack();
    Send(EGlobalEvent::ContestPopupBtnPressed);
}

void BigContestCompletedPopUp::OnRules() {
    // Unlike OnContest, this leaves the popup open beneath the rules.
    if (ScreenManager::IsInstantiated())
        ScreenManager::Instance()->Show(EScreen::BigContestRulesPopUp, EScreenHistory::Register);
}

void BigContestCompletedPopUp::OnDestroy() {
    Unbind(rulesBtn);
    Unbind(contestBTN);
    ContestPopUp::OnDestroy();
}

void RulesPopUp::OnInit(const std::any& aParameter) {
    // The calendar is not asked here, so the rules read the same inside and outside the window.
    if (eng::Text* rules = RulesText.Get()) rules->SetText(GetWorld().GetLocalization().Translate(RULES_TERM));
    ContestPopUp::OnInit(aParameter);
}

void IncreaseYourChancesPopUp::OnInit(const std::any& aParameter) {
    // Inside the window the venue may ask for finds before a chance: "Start again" waits for them.
    const MainMenuScreen* menu = Menu();
    // ShowContestCalendar must stay the first operand, as it has to run in every case. When it
    // returns false the body already holds the closed or opening words, which this block must not
    // overwrite.
    if (ShowContestCalendar({&yesBtn, &infoBtn}) && menu && !menu->ExtraChanceOffered()) {
        const int needed = menu->extraChanceMinimumFinds;
        const eng::Localization& loc = GetWorld().GetLocalization();
        // Serves both as the text for exactly one find and as the fallback: for 3 finds the
        // counted sentence replaces it, unless formatting throws.
        std::string text = loc.Translate(NEED_ONE_FIND_TERM);
        if (needed != 1) {
            try {
                text = eng::Format(loc.Translate(NEED_FINDS_TERM), needed);
            } catch (const eng::FormatError&) {  // a translation with a broken placeholder: the plainer words
            }
        }
        if (eng::Text* body = bodyText.Get()) body->SetText(text);
        HideButtons({&yesBtn});
    }
    if (eng::Button* yes = yesBtn.Get()) yes->onClick.AddListener(this, &IncreaseYourChancesPopUp::OnYes);
    if (eng::Button* info = infoBtn.Get()) info->onClick.AddListener(this, &ContestPopUp::SendContestThenBack);
    ContestPopUp::OnInit(aParameter);
}

void IncreaseYourChancesPopUp::OnYes() {
    // The reset is announced while the popup is still open; the popup closes afterwards.
    Send(EGlobalEvent::ResetAllConstellations);
    OnBtnClickBack();
}

void IncreaseYourChancesPopUp::OnDestroy() {
    Unbind(yesBtn);
    Unbind(infoBtn);
    ContestPopUp::OnDestroy();
}

}  // namespace game
