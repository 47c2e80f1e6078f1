/*
 * Runs the collection menu, the counters and the find banner, mostly from global events. The menu
 * animator's current state decides whether an open or close request does anything, so several
 * sources may ask for the same thing. A find reaches the screen by two events: one shows the
 * banner and restarts its cooldown routine, the other updates the counters. mFromMenu, set in
 * OnInit, switches the screen to the collection alone and changes what closing means.
 */
#include "game/hunt/HUDScreen.h"

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/loc/Localization.h"
#include "engine/scene/Content.h"
#include "engine/world/World.h"
#include "game/base/ComfortSettings.h"
#include "game/events/EventManager.h"
#include "game/events/ListenerSwitch.h"
#include "game/save/SaveManager.h"
#include "game/sky/Constellation.h"
#include "game/sky/ConstellationSpawner.h"
#include "game/sky/SkyStationData.h"
#include "game/base/SkyTypes.h"
#include "game/audio/AudioEvents.h"
#include "game/ui/LocUtils.h"

namespace game {

void HUDScreen::Describe(eng::Fields<HUDScreen>& f) {
    f.Inherit<BaseAppScreen>();
    f.Field("menuAnimator", &HUDScreen::menuAnimator);
    f.Field("openBtn", &HUDScreen::openBtn);
    f.Field("closeBtn", &HUDScreen::closeBtn);
    f.Field("collectionCounter", &HUDScreen::collectionCounter);
    f.Field("LocalCollectionCounter", &HUDScreen::LocalCollectionCounter);
    f.Field("LocalCollectionMax", &HUDScreen::LocalCollectionMax);
    f.Field("notificationAnimator", &HUDScreen::notificationAnimator);
    f.Field("notificationDuration", &HUDScreen::notificationDuration);
    f.Field("notificationText", &HUDScreen::notificationText);
    f.Field("localCollectionLabel", &HUDScreen::localCollectionLabel);
}

void HUDScreen::DescribeOperations(eng::Operations<HUDScreen>& o) {
    o.Operation("PlayShowNotificationSound", &HUDScreen::PlayShowNotificationSound);
    o.Operation("PlayHideNotificationSound", &HUDScreen::PlayHideNotificationSound);
}

void HUDScreen::OnStart() {
    // OnInit may already have opened the menu for the main menu's collection; closing it here
    // would undo that.
    if (!mFromMenu) CloseMenu();
    HideNotification();
    SetCollectionCounter();
    Listen(true);
    VisibleStateChanged.AddListener(this, &HUDScreen::KeepScreenOn);
    if (eng::Button* open = openBtn.Get()) open->onClick.AddListener(this, &HUDScreen::OpenMenu);
    if (eng::Button* close = closeBtn.Get()) close->onClick.AddListener(this, &HUDScreen::OnCloseClick);
}

void HUDScreen::OnInit(const std::any& aParameter) {
    BaseAppScreen::OnInit(aParameter);
    // The pointer form of any_cast gives null for an empty parameter or one of another type
    // instead of throwing, so an ordinary hunt leaves here.
    if (!std::any_cast<CollectionFromMenu>(&aParameter)) return;
    mFromMenu = true;
    SetBackButtonAccess(EBackButtonAccess::Allowed);
    // The three parts have different types, so they are cast to their common base to share one
    // loop. A reference that is not set is skipped.
    for (eng::Component* part : {static_cast<eng::Component*>(openBtn.Get()),
                                 static_cast<eng::Component*>(LocalCollectionCounter.Get()),
                                 static_cast<eng::Component*>(localCollectionLabel.Get())})
        if (part) part->GetObject().SetActive(false);
    OpenMenu();
}

void HUDScreen::OnCloseClick() {
    // Without a hunt behind the menu, sliding it out would leave an empty screen, so closing
    // leaves the screen instead.
    if (mFromMenu) OnBtnClickBack();
    else CloseMenu();
}

// Only from the menu: in a hunt the back key is the sky screen's.
void HUDScreen::OnBtnClickBack() {
    // CloseMenu does not run on this way out, so its event and sound are sent from here; HuntGuide
    // is among those who listen for the event.
    if (EventManager::IsInstantiated()) EventManager::Instance()->Dispatch(EGlobalEvent::OnCollectionMenuClosed);
    PostAudioEvent(GetObject(), audio_event::MENU_TRANSITION_OUT);
    BaseAppScreen::OnBtnClickBack();
}

// A hunt needs the screen on (a reveal takes seconds of holding still); the collection alone does not.
void HUDScreen::KeepScreenOn(bool aVisible) {
    // mFromMenu is read at the moment of the call, so OnInit has to have set it before the screen
    // becomes visible.
    if (eng::Device* device = GetWorld().TryGet<eng::Device>()) device->SetKeepScreenOn(aVisible && !mFromMenu);
}

// Adds or removes the whole set with one list, so the two cannot drift apart: a listener added
// here is also taken off in OnDestroy.
void HUDScreen::Listen(bool aOn) {
    SetListener<&HUDScreen::OnLookDown>(EGlobalEvent::OnDeviceLookDown, this, aOn);
    SetListener<&HUDScreen::CloseMenu>(EGlobalEvent::OnDeviceLookForward, this, aOn);
    SetListener<&HUDScreen::ShowNotification>(EGlobalEvent::OnConstellationFoundWithParam, this, aOn);
    SetListener<&HUDScreen::CountFind>(EGlobalEvent::OnConstellationFound, this, aOn);
    SetListener<&HUDScreen::CloseMenu>(EGlobalEvent::OnScanningConstellation, this, aOn);
    SetListener<&HUDScreen::SetStationCounter>(EGlobalEvent::OnSkyStationCreated, this, aOn);
    mListening = aOn;
}

void HUDScreen::OnDestroy() {
    if (mListening) Listen(false);
    VisibleStateChanged.RemoveListener(this, &HUDScreen::KeepScreenOn);
    // The setting belongs to the device and not to this screen, so it has to be given back when
    // the HUD goes.
    KeepScreenOn(false);
    // Clears the buttons' onClick completely, including listeners added by others.
    if (eng::Button* open = openBtn.Get()) open->onClick.RemoveAllListeners();
    if (eng::Button* close = closeBtn.Get()) close->onClick.RemoveAllListeners();
    BaseAppScreen::OnDestroy();
}

void HUDScreen::OnLookDown() {
    OpenMenu();
    // This does not stop a running cooldown, which hides the banner once more when it ends.
    HideNotification();
}

void HUDScreen::OpenMenu() {
    eng::Animator* menu = menuAnimator.Get();
    // Only a menu that is out or on its way out opens. A second request while it is in sends no
    // further event, trigger or sound.
    if (menu && (menu->IsInState("Menu_Empty") || menu->IsInState("Menu_Out"))) {
        eng::Log::Info("Enable Menu");
        if (EventManager::IsInstantiated()) EventManager::Instance()->Dispatch(EGlobalEvent::OnCollectionMenuOpened);
        menu->SetTrigger("Menu_In");
        PostAudioEvent(GetObject(), audio_event::MENU_TRANSITION_IN);
    }
    LocalCollectionCount = 0;
    SetLocalCollectionCounter();
}

void HUDScreen::CloseMenu() {
    eng::Animator* menu = menuAnimator.Get();
    // Looking forward and scanning can ask for this again and again; only a menu that is in or
    // sliding in reacts, so each closing is announced once it really happens.
    if (!menu || !(menu->IsInState("Menu_Idle") || menu->IsInState("Menu_In"))) return;
    eng::Log::Info("Disable Menu");
    if (EventManager::IsInstantiated()) EventManager::Instance()->Dispatch(EGlobalEvent::OnCollectionMenuClosed);
    menu->SetTrigger("Menu_Out");
    PostAudioEvent(GetObject(), audio_event::MENU_TRANSITION_OUT);
}

void HUDScreen::ShowNotification(bool aAlreadyFound, bool /*aRare*/) {
    if (EventManager::IsInstantiated()) EventManager::Instance()->Dispatch(EGlobalEvent::OnNotificationShow, {false});
    if (eng::Text* label = notificationText.Get()) {
        const eng::Localization& texts = GetWorld().GetLocalization();
        const LatestFind& find = GetWorld().Local<LatestFind>();
        // With a recorded find the banner names the constellation; without one it uses the general
        // wording. Both have a variant for a constellation found before.
        if (find.any)
            label->SetText(LocUtils::Filled(texts.Translate(aAlreadyFound ? ALREADY_FOUND_NAME_TERM : NEW_FOUND_NAME_TERM),
                                            "{name}", texts.Translate(LocUtils::NameInSentenceTerm(find.constellation))));
        else
            label->SetText(texts.Translate(aAlreadyFound ? ALREADY_FOUND_TERM : NEW_FOUND_TERM));
    }
    if (eng::Animator* banner = notificationAnimator.Get()) banner->SetBool("Notif_Actived", true);
    // Without the stop, the previous find's timer would hide the new banner early. With 3 seconds,
    // finds at 0 and 2 keep the banner up until 5, not 3.
    StopRoutine(mCooldown);
    mCooldown = StartRoutine(NotificationCooldown());
}

eng::Routine HUDScreen::NotificationCooldown() {
    float timer = 0;
    // Counts frame time after each wait, so the banner stays for at least the duration and goes on
    // the first frame that reaches it. A duration of 0 hides it without waiting.
    while (timer < notificationDuration) {
        co_await eng::WaitNextFrame{};
        timer += GetWorld().GetTime().deltaTime;
    }
    HideNotification();
}

// The event goes out even if no banner is up, as at the start of the screen, so listeners have to
// accept a hide without a show before it.
void HUDScreen::HideNotification() {
    if (EventManager::IsInstantiated()) EventManager::Instance()->Dispatch(EGlobalEvent::OnNotificationHide, {true});
    if (eng::Animator* banner = notificationAnimator.Get()) banner->SetBool("Notif_Actived", false);
}

int HUDScreen::FoundCount() {
    if (!SaveManager::IsInstantiated()) return 0;
    const auto& records = SaveManager::Instance()->GetUserSave().GetDictConstellationData();
    int found = 0;
    // Goes through the known ids and not the records, so an entry with another id cannot push the
    // count above the total. Missing, null and unfound records count as not found.
    for (int id = 0; id < CONSTELLATION_COUNT; ++id) {
        const auto it = records.find(id);
        if (it != records.end() && it->second && it->second->isFound) ++found;
    }
    return found;
}

void HUDScreen::SetCollectionCounter() {
    if (eng::Text* label = collectionCounter.Get())
        label->SetText(std::to_string(FoundCount()) + "/" + std::to_string(CONSTELLATION_COUNT));
}

void HUDScreen::SetLocalCollectionCounter() {
    if (eng::Text* label = LocalCollectionCounter.Get())
        label->SetText(std::to_string(LocalCollectionCount) + "/" + std::to_string(LocalCollectionMax));
}

void HUDScreen::CountFind() {
    eng::Device* device = GetWorld().TryGet<eng::Device>();
    if (device && Comfort(GetWorld()).vibrateOnFind) device->Vibrate(FIND_VIBRATION_MS);
    // The overall count is read again from the save, so it includes this find only if the save was
    // updated before the event. The local count is simply raised by one.
    SetCollectionCounter();
    ++LocalCollectionCount;
    SetLocalCollectionCounter();
}

bool HUDScreen::SlotWindowOpen(const eng::TemplateComponent& aSpawner, eng::Content& aContent) const {
    // The spawner's own defaults where the template leaves a field out.
    const ConstellationSpawner defaults;
    // The two fields fall back separately, so a template may set one and keep the default of the
    // other.
    const int before =
        eng::ReadTemplateField<int>(aSpawner, "daysBeforeToUnlock", aContent).value_or(defaults.daysBeforeToUnlock);
    const int after = eng::ReadTemplateField<int>(aSpawner, "daysAfterToLock", aContent).value_or(defaults.daysAfterToLock);
    return IsInChristmasWindow(GetWorld().GetClock().Now(), before, after);
}

void HUDScreen::SetStationCounter(const SkyStationData* aData) {
    const eng::Template* sky = aData ? aData->SkyStationTemplate() : nullptr;
    // Without data or a template the counter keeps its last maximum.
    if (!sky) return;
    const eng::TemplateNode& root = sky->Root();
    // Each direct child of the template's root counts as one slot, whatever it holds.
    LocalCollectionMax = static_cast<int>(root.children.size());
    // Station 9's seventh slot is Santa Claus's, locked by date: it counts only
    // while its window is open, so that a find there never reads 7/6.
    if (root.name == "SkyStation9") {
        // Found by name: if the station or the slot were renamed, the slot would count all year.
        const eng::TemplateNode* slot = root.FindChild("Spawner7");
        const eng::TemplateComponent* spawner = slot ? slot->FindComponent("ConstellationSpawner") : nullptr;
        eng::Content* content = GetWorld().GetContent();
        if (spawner && content) {
            // A missing field reads as not locked. Only an explicit true with the window closed
            // takes the slot out, so seven slots count as 6 then and as 7 while it is open.
            const auto locked = eng::ReadTemplateField<bool>(*spawner, "lockedUntilDate", *content);
            if (locked && *locked && !SlotWindowOpen(*spawner, *content)) --LocalCollectionMax;
        }
    }
    SetLocalCollectionCounter();
}

void HUDScreen::PlayShowNotificationSound() { PostAudioEvent(GetObject(), audio_event::NOTIFICATION_POPUP); }
void HUDScreen::PlayHideNotificationSound() { PostAudioEvent(GetObject(), audio_event::NOTIFICATION_POPUP_OUT); }

}  // namespace game
