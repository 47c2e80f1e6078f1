/*
 * Keeps the main menu in step with the save: each show recounts the finds, moves the progression
 * animator and the reward steps to that count, then picks the contest popup, calendar text,
 * reminder or tutorial that fits. The venue's settings are read at creation, and the contest and
 * reward decisions lean on them. The last shown count lives in the world's run values, so a new
 * copy of the menu starts where the former one stood. Button clicks and global events drive the
 * rest: opening other screens, playing a reward step, running the contest page, or trading the
 * finds for a further chance.
 */
#include "game/menus/MainMenuScreen.h"

#include <cassert>
#include <exception>
#include <stdexcept>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/loc/Localization.h"
#include "engine/scene/Content.h"
#include "engine/ui/Canvas.h"
#include "engine/world/World.h"
#include "game/audio/AudioEvents.h"
#include "game/base/FindService.h"
#include "game/base/GameServices.h"
#include "game/camera/Venue.h"
#include "game/events/ListenerSwitch.h"
#include "game/hunt/HUDScreen.h"
#include "game/menus/ContestAddress.h"
#include "game/menus/RewardMoment.h"
#include "game/save/SaveManager.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/ScreenShortcuts.h"

namespace game {
namespace {

// Entry i is the text of step i + 1. The array's size is fixed by REWARD_TEXT_COUNT, so a missing
// entry would compile as a null pointer and break the copy into strings made in OnStart.
constexpr const char* REWARD_TERMS[MainMenuScreen::REWARD_TEXT_COUNT] = {
    "Localization/rewardsText_step1", "Localization/rewardsText_step2", "Localization/rewardsText_step3",
    "Localization/rewardsText_step4", "Localization/rewardsText_step5", "Localization/rewardsText_step6"};

// Null while there is no manager, so callers have to test the result before using it.
ScreenManager* Screens() { return ScreenManager::IsInstantiated() ? ScreenManager::Instance() : nullptr; }
SaveManager* Saves() { return SaveManager::IsInstantiated() ? SaveManager::Instance() : nullptr; }

void ShowRegistered(EScreen aScreen) {
    if (ScreenManager* screens = Screens()) screens->Show(aScreen, EScreenHistory::Register);
}

// The stored number counts extra chances, and the label adds the basic one: 0 stored reads "X1", 2
// stored reads "X3".
std::string Chances(std::int32_t aContestChance) { return "X" + std::to_string(aContestChance + 1); }

}  // namespace

void MainMenuScreen::Describe(eng::Fields<MainMenuScreen>& f) {
    f.Inherit<BaseAppScreen>();
    f.Field("collectionCountText", &MainMenuScreen::collectionCountText);
    f.Field("btnContest", &MainMenuScreen::btnContest);
    f.Field("animatorProgression", &MainMenuScreen::animatorProgression);
    f.Field("txtChances", &MainMenuScreen::txtChances);
    // The check returns the problem as text, or an empty string when the list is long enough. A
    // list longer than REWARD_STEP_COUNT passes.
    f.Field("rewardList", &MainMenuScreen::rewardList, [](const std::vector<RewardStruct>& aList) {
        return aList.size() < static_cast<std::size_t>(REWARD_STEP_COUNT)
                   ? "needs " + std::to_string(REWARD_STEP_COUNT) + " steps, one a stored step state"
                   : std::string();
    });
    f.Field("RewardText", &MainMenuScreen::RewardText);
    f.Field("btnDadIvuvQRCode", &MainMenuScreen::btnDadIvuvQRCode);
    f.Field("panelSearchHighlighted", &MainMenuScreen::panelSearchHighlighted);
    f.Field("QRCodeImage", &MainMenuScreen::QRCodeImage);
    f.Field("QRCodeMaterial", &MainMenuScreen::QRCodeMaterial);
    f.Field("webViewTemplate", &MainMenuScreen::webViewTemplate);
    f.Field("contestUrl", &MainMenuScreen::contestUrl);
    f.Field("btnContestRules", &MainMenuScreen::btnContestRules);
    f.Field("btnCollection", &MainMenuScreen::btnCollection);
    f.Field("btnSettings", &MainMenuScreen::btnSettings);
    f.Field("dateToUnlockBig", &MainMenuScreen::dateToUnlockBig);
    f.Field("dateToLockBig", &MainMenuScreen::dateToLockBig);
    f.Field("constellationFoundNeeded", &MainMenuScreen::constellationFoundNeeded);
    f.Field("dateToUnlockSmall", &MainMenuScreen::dateToUnlockSmall);
    f.Field("dateToLockSmall", &MainMenuScreen::dateToLockSmall);
    f.Field("noContest", &MainMenuScreen::noContest);
    f.Field("txtContestCalendar", &MainMenuScreen::txtContestCalendar);
    f.Field("extraChanceMinimumFinds", &MainMenuScreen::extraChanceMinimumFinds);
}

// A missing scan button is logged but does not stop the menu, since its other uses test the link
// first. The venue is read here so that its thresholds are in place before OnStart compares the
// finds with them.
void MainMenuScreen::OnCreate() {
    BaseAppScreen::OnCreate();
    if (!btnDadIvuvQRCode) eng::Log::Error(std::string(TAG) + ": missing link to a Button (btnDadIvuvQRCode)");
    ReadVenue();
}

// Copies the venue's settings over the template's. Rewards and the extra chance come first because
// they hold even when the contest is off. Without content the method returns early and the
// template's values, noContest included, stay as they are.
void MainMenuScreen::ReadVenue() {
    const eng::Content* content = GetWorld().GetContent();
    if (!content) return;
    try {
        const Venue venue = LoadVenue(content->Root());
        // Stops at the shorter of the two lists: with five steps and three thresholds, steps 4 and
        // 5 keep their authored counts.
        if (venue.rewardThresholds)
            for (std::size_t i = 0; i < rewardList.size() && i < venue.rewardThresholds->size(); ++i)
                rewardList[i].m_UnlockCount = (*venue.rewardThresholds)[i];
        if (!venue.rewardThresholdsProblem.empty())
            eng::Log::Error("The reward steps keep their own thresholds: " + venue.rewardThresholdsProblem);
        extraChanceMinimumFinds = venue.extraChanceMinimumFinds;
        if (!venue.extraChanceMinimumFindsProblem.empty())
            eng::Log::Error("An extra chance needs no finds: " + venue.extraChanceMinimumFindsProblem);
        if (!venue.ContestRuns()) {
            // No contest can run on settings nobody chose: the menu goes on without it.
            std::string why;
            // Joins the problems as "a; b". The list can be empty here, and then the contest goes
            // off without an error in the log.
            for (const std::string& problem : venue.contestProblems) why += (why.empty() ? "" : "; ") + problem;
            if (!why.empty()) eng::Log::Error("The contest is off: " + why);
            // An empty address also makes CreateWebView refuse, so the contest page cannot open by
            // another route.
            contestUrl.clear();
            noContest = true;
            return;
        }
        contestUrl = venue.contestUrl;
        dateToUnlockBig = venue.bigContestUnlock;
        dateToLockBig = venue.bigContestLock;
        constellationFoundNeeded = venue.constellationFoundNeeded;
        // Set outright, so a template authored with noContest on is overruled by a venue whose
        // contest runs.
        noContest = false;
    } catch (const std::exception& e) {
        // Settings copied before the exception stay; only the contest is turned off.
        eng::Log::Error(std::string("The contest is off: its settings cannot be read: ") + e.what());
        contestUrl.clear();
        noContest = true;
    }
}

// One list serves both adding and removing, so the two cannot drift apart. mListening becomes true
// only if the event manager exists, which tells OnDestroy whether there is anything to remove.
void MainMenuScreen::Listen(bool aOn) {
    SetListener<&MainMenuScreen::ResetAllConstellations>(EGlobalEvent::ResetAllConstellations, this, aOn);
    SetListener<&MainMenuScreen::ShowBigContest>(EGlobalEvent::ContestPopupBtnPressed, this, aOn);
    SetListener<&MainMenuScreen::ShowFirstAccessPopup>(EGlobalEvent::OnTutoPopupClosed, this, aOn);
    SetListener<&MainMenuScreen::ShowReward>(EGlobalEvent::ShowReward, this, aOn);
    mListening = aOn && EventManager::IsInstantiated();
}

// Places the animator at the count the menu last showed in this run, so that SetCounter can step
// on from there. The pulse trigger is cleared first and set again only with enough finds or with
// an extra chance already earned.
void MainMenuScreen::OnStart() {
    Listen(true);
    const RunValues& run = GetWorld().Local<RunValues>();
    if (eng::Animator* progression = animatorProgression.Get()) {
        progression->ResetTrigger("Contest Button Pulse");
        progression->SetInteger("Step", run.lastConstellationCount);
        progression->SetBool("InstantStep", true);
    }
    // Hidden by default; ShowChances turns it on again when at least one extra chance is stored.
    if (eng::Text* chances = txtChances.Get()) chances->GetObject().SetActive(false);
    if (SaveManager* saves = Saves()) {
        const std::int32_t chance = saves->GetUserSave().ContestChance();
        if (eng::Animator* progression = animatorProgression.Get();
            progression && (saves->GetConstellationNumberFounded() >= constellationFoundNeeded || chance > 0))
            progression->SetTrigger("Contest Button Pulse");
        if (chance > 0) ShowChances();
    }
    // ShowReward takes its texts from this list, except for the last step, which has its own
    // terms.
    RewardTextList.assign(std::begin(REWARD_TERMS), std::end(REWARD_TERMS));
}

void MainMenuScreen::ShowChances() {
    eng::Text* chances = txtChances.Get();
    SaveManager* saves = Saves();
    if (!chances || !saves) return;
    chances->GetObject().SetActive(true);
    chances->SetText(Chances(saves->GetUserSave().ContestChance()));
}

// "On show" is OnShow for a screen without transition, OnBeforeShow for one with.
void MainMenuScreen::OnShow(bool aBackward) {
    // The menu is filled on both show paths. If both run for one show, BindButtons still leaves a
    // single listener on each button it binds.
    ShowMenu();
    BaseAppScreen::OnShow(aBackward);
}

void MainMenuScreen::OnBeforeShow() {
    ShowMenu();
    BaseAppScreen::OnBeforeShow();
    // Undone by UnbindBackButton in OnBeforeHide; OnShow and OnHide themselves leave the back
    // button alone.
    BindBackButton(*this);
}

void MainMenuScreen::ShowMenu() {
    ShowUnlessShown(EScreen::DefaultBackground);
    HideIfShown(EScreen::TransitionLoading, true);
    BindButtons();
    // Has to come before SetBigContest, which compares the constellationCount set here with the
    // finds needed.
    SetCounter();
    if (!NoContest()) SetBigContest();
    ShowContestCalendar();
    if (SaveManager* saves = Saves()) {
        const UserSave& save = saves->GetUserSave();
        // Until the tutorial has been shown, each show of the menu asks for it again and the
        // reminder is not considered.
        if (save.TutoAlreadyShown()) {
            // The reminder needs three things: too few finds, the first access popup already seen,
            // and no reminder so far. With 20 needed, 12 finds can bring it up and 20 cannot. The
            // flag is set before the popup opens, so the next show does not repeat it.
            if (saves->GetConstellationNumberFounded() < constellationFoundNeeded && save.ContestFirstAccessShown() &&
                !saves->LocalDataReminderShowed()) {
                saves->SetLocalDataReminderShowed(true);
                ShowRegistered(EScreen::ContestReminder);
            }
        } else {
            InitTuto();
        }
        // The scan button is highlighted while no new constellation is waiting in the save.
        SetHighlight(!save.HasANewConstellation());
    }
}

// Without a game service the venue's switch decides alone.
bool MainMenuScreen::NoContest() const {
    const IGameService* game = FindService<IGameService>();
    return noContest || (game && game->IsNoContest());
}

// Runs on every show, so each listener is removed before it is added. Without the removal, a
// second show would make one tap call its handler twice.
void MainMenuScreen::BindButtons() {
    if (eng::Button* scan = btnDadIvuvQRCode.Get()) {
        scan->onClick.RemoveListener(this, &MainMenuScreen::OnScanClick);
        scan->onClick.AddListener(this, &MainMenuScreen::OnScanClick);
    }
    if (eng::Button* contest = btnContest.Get()) {
        contest->onClick.RemoveListener(this, &MainMenuScreen::OnContestClick);
        contest->onClick.AddListener(this, &MainMenuScreen::OnContestClick);
    }
    if (eng::Button* rules = btnContestRules.Get()) {
        rules->onClick.RemoveListener(this, &MainMenuScreen::ShowRulesPopup);
        rules->onClick.AddListener(this, &MainMenuScreen::ShowRulesPopup);
    }
    if (eng::Button* collection = btnCollection.Get()) {
        collection->onClick.RemoveListener(this, &MainMenuScreen::OnCollectionClick);
    if (eng::Button* settings = btnSettings.Get()) settings->onClick.RemoveListener(this, &MainMenuScreen::OnSettingsClick);
        collection->onClick.AddListener(this, &MainMenuScreen::OnCollectionClick);
    }
    if (eng::Button* settings = btnSettings.Get()) {
        settings->onClick.RemoveListener(this, &MainMenuScreen::OnSettingsClick);
        settings->onClick.AddListener(this, &MainMenuScreen::OnSettingsClick);
    }
}

void MainMenuScreen::OnScanClick() { ShowScreen(EScreen::DadIvuvQRCode); }
void MainMenuScreen::ShowRulesPopup() { ShowRegistered(EScreen::BigContestRulesPopUp); }

void MainMenuScreen::OnSettingsClick() {
    PostAudioEvent(GetObject(), BUTTON_SOUND);
    if (!IsScreenShown(EScreen::SettingsPopUp)) ShowRegistered(EScreen::SettingsPopUp);
}

// The collection takes the menu's place; back or its close button brings the menu back.
void MainMenuScreen::OnCollectionClick() {
    ScreenManager* screens = Screens();
    if (!screens || IsScreenShown(EScreen::HUDCollectionMenu)) return;
    PostAudioEvent(GetObject(), BUTTON_SOUND);
    // The menu hides only if the collection did open; otherwise the player would be left with
    // neither screen.
    if (screens->ShowWithParameter(EScreen::HUDCollectionMenu, CollectionFromMenu{}, EScreenHistory::Register))
        screens->Hide(EScreen::MainMenu);
}

// Called on every hide, while the contest, rules, collection and settings buttons keep their
// listeners until OnDestroy. BindButtons puts this one back on the next show.
void MainMenuScreen::UnbindScanButton() {
    if (eng::Button* scan = btnDadIvuvQRCode.Get()) scan->onClick.RemoveListener(this, &MainMenuScreen::OnScanClick);
}

void MainMenuScreen::SetHighlight(bool aOn) {
    if (eng::SceneObject* panel = panelSearchHighlighted.Get()) panel->SetActive(aOn);
    if (eng::Image* image = QRCodeImage.Get()) image->SetMaterial(aOn ? QRCodeMaterial : std::string());
}

void MainMenuScreen::OnAfterShow() {
    HideIfShown(EScreen::TransitionLoading, true);
    BaseAppScreen::OnAfterShow();
}

// "On hide" is OnHide for a screen without transition, OnBeforeHide for one with.
void MainMenuScreen::OnBeforeHide() {
    // Comes first so that the background is visible again before the menu goes.
    StopRewardMoment();
    UnbindScanButton();
    UnbindBackButton(*this);
    BaseAppScreen::OnBeforeHide();
}

void MainMenuScreen::OnHide(bool aBackward) {
    // Does nothing if OnBeforeHide has already ended the moment, because mMomentCanvas is null by
    // then.
    StopRewardMoment();
    UnbindScanButton();
    BaseAppScreen::OnHide(aBackward);
}

bool MainMenuScreen::OnBack() {
    // The contest page lies over the menu: back closes it as its own close control does.
    if (ContestWebView* view = webView.Get()) {
        view->RequestClose();
        return false;
    }
    ShowScreen(EScreen::QuitPopUp);
    return false;
}

// Takes the same step as OnBack but answers true whatever OnBack returned.
bool MainMenuScreen::OnApplicationBack() {
    (void)OnBack();
    return true;
}

void MainMenuScreen::OnDestroy() {
    StopRewardMoment();
    UnbindScanButton();
    if (eng::Button* contest = btnContest.Get()) contest->onClick.RemoveListener(this, &MainMenuScreen::OnContestClick);
    if (eng::Button* rules = btnContestRules.Get()) rules->onClick.RemoveListener(this, &MainMenuScreen::ShowRulesPopup);
    if (eng::Button* collection = btnCollection.Get())
        collection->onClick.RemoveListener(this, &MainMenuScreen::OnCollectionClick);
    if (eng::Button* settings = btnSettings.Get()) settings->onClick.RemoveListener(this, &MainMenuScreen::OnSettingsClick);
    if (mListening) Listen(false);
    // Called directly rather than through CloseWebView, which would open the extra chance popup
    // while the menu is being destroyed.
    DestroyWebView();
    BaseAppScreen::OnDestroy();
}

// ---------------------------------------------------------------- counter and rewards

void MainMenuScreen::SetCounter() {
    int count = 0;
    if (SaveManager* saves = Saves()) {
        // Entries with an id outside the constellation range or without data are skipped, so they
        // cannot raise the count.
        for (const auto& [id, data] : saves->GetUserSave().GetDictConstellationData())
            if (id >= 0 && id < CONSTELLATION_COUNT && data && data->isFound) ++count;
    }
    constellationCount = count;
    const IGameService* game = FindService<IGameService>();
    // One constellation counts towards the total only at Christmas time. Without a game service
    // the smaller total is shown.
    const int total = game && game->IsChristmasTime() ? CONSTELLATION_COUNT : CONSTELLATION_COUNT - 1;
    if (eng::Text* label = collectionCountText.Get()) label->SetText(std::to_string(count) + "/" + std::to_string(total));

    RunValues& run = GetWorld().Local<RunValues>();
    if (eng::Animator* progression = animatorProgression.Get()) {
        progression->SetInteger("Step", count);
        // Only a rise is animated. Going from 3 to 5 finds gives false; an unchanged count, or a
        // drop to 0 after a reset, gives true. The first update of a run is instant whatever the
        // count.
        progression->SetBool("InstantStep", count <= run.lastConstellationCount || run.isFirstConstellationUpdate);
    }
    // Written after the comparison above, which needs the former value.
    run.lastConstellationCount = count;
    run.isFirstConstellationUpdate = false;
    SetRewards(count);
}

// The position in rewardList is also the id under which the save keeps the step's state, so
// reordering the list would attach stored states to other steps. Without a save, a step whose
// threshold is reached shows as unlocked, not opened.
void MainMenuScreen::SetRewards(int aCurrentConstellationCount) {
    SaveManager* saves = Saves();
    const UserSave* save = saves ? &saves->GetUserSave() : nullptr;
    bool waiting = false;  // a step unlocked and not yet opened
    for (std::size_t i = 0; i < rewardList.size(); ++i) {
        Reward* reward = rewardList[i].m_Reward.Get();
        if (!reward) continue;
        reward->ShowUnlockCount(rewardList[i].m_UnlockCount);
        // The threshold itself is enough: with m_UnlockCount 5, 4 finds lock the step and 5 do
        // not.
        if (aCurrentConstellationCount < rewardList[i].m_UnlockCount) {
            reward->Lock();
        } else if (save && save->RewardIsOpen(static_cast<std::int32_t>(i))) {
            reward->Open();
        } else {
            reward->Unlock();
            waiting = true;
        }
    }
    // Santa Claus found opens his step whatever its threshold.
    if (saves && saves->IsSantaFounded() && rewardList.size() > SANTA_REWARD_INDEX) {
        if (Reward* santa = rewardList[SANTA_REWARD_INDEX].m_Reward.Get()) {
            if (save->RewardIsOpen(SANTA_REWARD_INDEX)) {
                santa->Open();
            } else {
                santa->Unlock();
                waiting = true;
            }
        }
    }
    // A step waiting for its tap says so over an older step's text; else the text stays.
    if (eng::Text* label = RewardText.Get(); label && (waiting || !mStepTextShown)) {
        label->SetText(GetWorld().GetLocalization().Translate(waiting ? REWARD_READY_TERM : REWARD_HINT_TERM));
        mStepTextShown = false;
    }
}

// aReward counts from 1, while rewardList, RewardTextList and the stored states count from 0,
// hence the repeated aReward - 1.
void MainMenuScreen::ShowReward(int aReward) {
    eng::Log::Info("MAIN MENU::ShowReward::Reward = " + std::to_string(aReward));
    // Both limits matter: the list is indexed below, and it may be shorter than REWARD_STEP_COUNT.
    if (aReward < 1 || aReward > REWARD_STEP_COUNT || aReward > static_cast<int>(rewardList.size())) {
        eng::Log::Error(std::string(TAG) + ": there is no reward step " + std::to_string(aReward));
        return;
    }
    std::string term;
    if (aReward == REWARD_STEP_COUNT) {
        // Santa Claus opens the last step before its count of finds: his own words, not the whole sky's.
        const bool santaOnly = constellationCount < rewardList[SANTA_REWARD_INDEX].m_UnlockCount;
        // With a threshold of 20 and 12 finds, santaOnly is true and his own text is chosen; from
        // 20 finds on it is false.
        PlayRewardMoment(santaOnly);
        term = santaOnly ? REWARD_STEP5_SANTA_TERM : REWARD_STEP5_TERM;
    } else if (aReward - 1 < static_cast<int>(RewardTextList.size())) {
        term = RewardTextList[static_cast<std::size_t>(aReward - 1)];
    }
    if (eng::Text* label = RewardText.Get()) label->SetText(GetWorld().GetLocalization().Translate(term));
    mStepTextShown = true;
    StartRoutine(StartReward(aReward));
    SaveManager* saves = Saves();
    const std::int32_t id = aReward - 1;
    // A step that is already open plays its text and animation again but leaves the save
    // untouched.
    if (saves && !saves->GetUserSave().RewardIsOpen(id)) {
        saves->GetUserSave().RewardState(id, 2);
        if (Reward* reward = rewardList[static_cast<std::size_t>(id)].m_Reward.Get()) reward->Open();
    }
}

// "Winning" holds the step's number across two frame ends and then returns to 0, so that the
// animator can react to it and the same step can be started again later. The animator is fetched
// anew after the waits because it may be gone by then.
eng::Routine MainMenuScreen::StartReward(int aReward) {
    if (eng::Animator* progression = animatorProgression.Get()) progression->SetInteger("Winning", aReward);
    co_await eng::WaitEndOfFrame{};
    co_await eng::WaitEndOfFrame{};
    if (eng::Animator* progression = animatorProgression.Get()) progression->SetInteger("Winning", 0);
}

// The moment draws on the "Default" sorting layer, under every screen, in
// place of the hidden background; the background comes back when it ends.
void MainMenuScreen::PlayRewardMoment(bool aSantaOnly) {
    // A canvas already held means that a moment is playing. Reusing it skips the lookup, so the
    // saved sorting layer is not overwritten with "Default".
    eng::Canvas* canvas = mMomentCanvas.Get();
    if (!canvas) {
        for (eng::Canvas* candidate : GetWorld().FindObjectsOfType<eng::Canvas>())
            if (candidate->GetObject().GetName() == REWARD_MOMENT_OBJECT) {
                canvas = candidate;
                break;
            }
        if (!canvas) {
            eng::Log::Warning(std::string(TAG) + ": no " + REWARD_MOMENT_OBJECT + " object; step 5 has no moment");
            return;
        }
        mMomentCanvas = canvas;
        mMomentCanvasLayer = canvas->GetSortingLayerName();
    }
    RewardMoment* moment = canvas->GetObject().GetComponent<RewardMoment>();
    if (!moment) {
        eng::Log::Warning(std::string(TAG) + ": " + REWARD_MOMENT_OBJECT + " has no RewardMoment; step 5 has no moment");
        // IsRewardMomentPlaying reads this reference, so it must not stay set when nothing plays.
        mMomentCanvas = nullptr;
        return;
    }
    ShowBackgroud(false);
    canvas->SetSortingLayerName("Default");
    // The callback may come after the menu has been destroyed, so it holds a reference it can test
    // instead of a bare this.
    eng::Ref<MainMenuScreen> self(this);
    moment->Play(aSantaOnly, [self]() {
        if (self) self->EndRewardMoment();
    });
}

// The canvas reference doubles as the playing flag. Clearing it first makes a second call return
// early, so the layer and the background are restored once for each moment.
void MainMenuScreen::EndRewardMoment() {
    eng::Canvas* canvas = mMomentCanvas.Get();
    if (!canvas) return;
    mMomentCanvas = nullptr;
    canvas->SetSortingLayerName(mMomentCanvasLayer);
    ShowBackgroud(true);
}

// Leaving the menu ends the moment: the background outlives the menu.
void MainMenuScreen::StopRewardMoment() {
    // EndRewardMoment is called even after Stop(): whether or not Stop() runs the end callback,
    // the layer and the background come back.
    eng::Canvas* canvas = mMomentCanvas.Get();
    if (RewardMoment* moment = canvas ? canvas->GetObject().GetComponent<RewardMoment>() : nullptr) moment->Stop();
    EndRewardMoment();
}

// Switches the background's object on or off without asking the screen manager to show or hide the
// screen.
void MainMenuScreen::ShowBackgroud(bool aState) {
    ScreenManager* screens = Screens();
    if (BaseScreen* background = screens ? screens->GetScreen(EScreen::DefaultBackground) : nullptr)
        background->GetObject().SetActive(aState);
}

// ---------------------------------------------------------------- contest

EContestPhase MainMenuScreen::ContestPhase() const {
    if (NoContest()) return EContestPhase::Open;
    try {
        return ContestPhaseAt(GetWorld().GetClock().Now(), dateToUnlockBig, dateToLockBig);
    } catch (const std::exception&) {
        return EContestPhase::NeverOpen;  // InDateForBigContest says why
    }
}

void MainMenuScreen::ShowContestCalendar() {
    eng::Text* label = txtContestCalendar.Get();
    if (!label) return;
    const std::string text = ContestPhaseText(ContestPhase(), dateToUnlockBig, GetWorld().GetLocalization());
    label->GetObject().SetActive(!text.empty());
    if (!text.empty()) label->SetText(text);
}

// With the contest off, ContestPhase answers Open, so the minimum of finds decides alone. A
// minimum of 0 or less is met even without a save manager.
bool MainMenuScreen::ExtraChanceOffered() const {
    SaveManager* saves = Saves();
    return ContestPhase() == EContestPhase::Open &&
           (extraChanceMinimumFinds <= 0 || (saves && saves->GetConstellationNumberFounded() >= extraChanceMinimumFinds));
}

bool MainMenuScreen::InDateForBigContest() const {
    const eng::Ticks now = GetWorld().GetClock().Now();
    try {
        const int year = eng::calendar::ToCivil(now).year;
        // Both ends are excluded and both dates are taken in the current year. With 30 November
        // and 31 December, the window lies strictly between those two midnights. A window from
        // December into January would never open, since its end would come before its start.
        return now > MidnightInYear(year, dateToUnlockBig) && now < MidnightInYear(year, dateToLockBig);
    } catch (const std::exception& e) {
        eng::Log::Error(std::string(TAG) + ": the big contest window is no pair of days of the year (" + e.what() +
                        "); the window stays closed");
        return false;
    }
}

void MainMenuScreen::SaveNow() {
    if (SaveManager* saves = Saves()) saves->Save();
}

// Moves the contest on by at most one step per call. The first pass inside the window shows the
// brief and returns, so completion waits for a later show. Completion needs the second step done
// and enough finds; once completed, further calls only switch the contest button on.
void MainMenuScreen::SetBigContest() {
    SaveManager* saves = Saves();
    if (!saves) return;
    UserSave& save = saves->GetUserSave();
    IGameService* game = FindService<IGameService>();
    // A brief recorded in the save counts as the second step done, so the game service is brought
    // into line before it is asked.
    if (save.BigContestDescriptionShown() && game) game->SecondContestStepDone(true);
    const bool secondStep = game && game->SecondContestStepDone();
    const bool inWindow = InDateForBigContest();
    if (!save.BigContestCompleted() && secondStep && inWindow) {
        if (!save.BigContestDescriptionShown()) {
            ShowRegistered(EScreen::BigContestBriefPopUp);
            save.SetBigContestDescriptionShown(true);
            SaveNow();
            return;
        }
        // With 20 needed, 19 finds stop here without any change and 20 complete the contest.
        if (constellationCount < constellationFoundNeeded) return;
        save.SetBigContestCompleted(true);
        // Stored before the popup opens, so the completion is kept even if the game ends while the
        // popup is up.
        SaveNow();
        ShowRegistered(EScreen::BigContestCompletedPopUp);
        if (eng::Button* contest = btnContest.Get()) contest->GetObject().SetActive(true);
    } else if (save.BigContestCompleted() && inWindow) {
        if (eng::Button* contest = btnContest.Get()) contest->GetObject().SetActive(true);
    }
}

// Without a save manager the finds count as too few, and the reminder opens.
void MainMenuScreen::OnContestClick() {
    SaveManager* saves = Saves();
    const bool enough = saves && saves->GetConstellationNumberFounded() >= constellationFoundNeeded;
    ShowRegistered(enough ? EScreen::BigContestCompletedPopUp : EScreen::ContestReminder);
}

void MainMenuScreen::ShowFirstAccessPopup() {
    SaveManager* saves = Saves();
    if (!saves || saves->GetUserSave().ContestFirstAccessShown()) return;
    saves->GetUserSave().SetContestFirstAccessShown(true);
    SaveNow();
    ShowRegistered(EScreen::ContestFirstAccess);
}

// An existing page is shown again as it is. If creation fails, webView stays null, nothing is
// shown, and the next request tries again.
void MainMenuScreen::ShowBigContest() {
    if (!webView) CreateWebView();
    if (ContestWebView* view = webView.Get()) view->Show(WEB_VIEW_FADE);
}

void MainMenuScreen::CreateWebView() {
    if (contestUrl.empty()) {
        eng::Log::Error(std::string(TAG) + ": there is no contest page address; the contest page stays closed");
        return;
    }
    const eng::Device* device = GetWorld().TryGet<eng::Device>();
    const std::string deviceId = device ? device->UniqueIdentifier() : std::string();
    SaveManager* saves = Saves();
    const std::int32_t chance = saves ? saves->GetUserSave().ContestChance() : 0;
    const std::string url = ContestAddress(contestUrl, deviceId, chance);
    eng::Log::Info("URL PASSER au webview = " + url);
    if (!webViewTemplate) {
        eng::Log::Error(std::string(TAG) + ": no web view template; the contest page stays closed");
        return;
    }
    eng::SceneObject* copy = GetWorld().Instantiate(*webViewTemplate, &GetObject());
    ContestWebView* view = copy ? copy->GetComponent<ContestWebView>() : nullptr;
    if (!view) {
        eng::Log::Error(std::string(TAG) + ": the web view template has no ContestWebView");
        // The copy is already in the scene under the menu, so it has to be removed when it cannot
        // serve as the page.
        if (copy) GetWorld().Destroy(copy);
        return;
    }
    webView = view;
    // A reference that can be tested, because the page may be destroyed before the view calls
    // back.
    eng::Ref<ContestWebView> page(view);
    view->SetOnFinished([page](int /*aStatus*/, const std::string& /*aUrl*/) {
        if (page) eng::Log::Info("CONTEST URL loader dans le webview = " + page->CurrentUrl());
    });
    eng::Ref<MainMenuScreen> self(this);
    view->SetOnCloseRequested([self]() {
        if (self) self->CloseWebView();
        return true;
    });
    // Follows the two callbacks, so that they are in place before the page starts loading.
    view->Create();
    view->SetLoadingSpinner(true);
    view->Load(url);
}

void MainMenuScreen::DestroyWebView() {
    ContestWebView* view = webView.Get();
    // Cleared before the page is closed, so code that runs during the closing finds no page to act
    // on.
    webView = nullptr;
    if (!view) return;
    view->ClearCache();
    view->Close();
    GetWorld().Destroy(&view->GetObject());
}

void MainMenuScreen::CloseWebView() {
    DestroyWebView();
    ShowIncreaseYourChancePopup();
}

void MainMenuScreen::ShowIncreaseYourChancePopup() { ShowRegistered(EScreen::IncreaseYourChances); }

void MainMenuScreen::ResetAllConstellations() {
    SaveManager* saves = Saves();
    if (!saves) return;
    // The popup offers no "Start again" then; finds are never traded for a chance that is not offered.
    if (!ExtraChanceOffered()) {
        eng::Log::Warning(std::string(TAG) + ": no extra chance is offered now; the finds are kept");
        return;
    }
    // The clearing comes before SetCounter, which recounts from the save and so brings the
    // counter, animator and rewards back to no finds. A stored chance of 0 becomes 1, and the
    // label then reads "X2".
    UserSave& save = saves->GetUserSave();
    save.ResetAllContellations();
    save.SetContestChance(save.ContestChance() + 1);
    SetHighlight(false);
    SetCounter();
    if (EventManager::IsInstantiated()) EventManager::Instance()->Dispatch(EGlobalEvent::OnCollectionMenuOpened);
    ShowChances();
    // Saved after both changes, so this save holds the cleared finds together with the chance
    // gained for them.
    SaveNow();
}

// ---------------------------------------------------------------- navigation

void MainMenuScreen::InitTuto() {
    // The sound plays even if the tutorial is already shown; the test below only prevents a second
    // opening.
    PostAudioEvent(GetObject(), BUTTON_SOUND);
    if (ScreenManager* screens = Screens(); screens && !IsScreenShown(EScreen::TutoPopup))
        screens->ShowWithParameter(EScreen::TutoPopup, true, EScreenHistory::Register);
}

void MainMenuScreen::ShowScreen(EScreen aScreen, std::any aParameter) {
    PostAudioEvent(GetObject(), BUTTON_SOUND);
    ScreenManager* screens = Screens();
    if (!screens) return;
    if (!IsScreenShown(aScreen)) screens->ShowWithParameter(aScreen, std::move(aParameter), EScreenHistory::Register);
    // The cover goes up even if aScreen was already shown. ShowMenu and OnAfterShow take it down
    // when the menu comes back. The quit popup leaves the menu in view, so it gets no cover.
    if (aScreen != EScreen::QuitPopUp && !IsScreenShown(EScreen::TransitionLoading))
        screens->ShowInstant(EScreen::TransitionLoading, EScreenHistory::None);
}

}  // namespace game
