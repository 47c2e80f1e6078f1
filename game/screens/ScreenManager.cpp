/*
 * Creates screens from their templates, puts them on layers, and shows, hides and steps back
 * through them. Init comes first: it connects the command queue and builds the layers. A show is
 * checked at once, then a routine makes the copy, waits a frame and, unless the show is instant,
 * hands it to the queue, which calls back OnCommandShow; hides reach OnCommandHide the same way.
 * mBeingCreated holds the ids between check and creation, mScreenList the live screens until their
 * hide is accepted. The object itself stays on its layer until the screen reports that it is no
 * longer visible, and is destroyed then.
 */
#include "game/screens/ScreenManager.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "engine/world/World.h"
#include "engine/input/Input.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Fields.h"
#include "engine/log/Trace.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/base/ComfortSettings.h"
#include "game/screens/BaseScreen.h"

namespace game {

void ScreenManager::Describe(eng::Fields<ScreenManager>& f) {
    f.Field("m_ScreenCamera", &ScreenManager::m_ScreenCamera);
    f.Field("m_LayerMap", &ScreenManager::m_LayerMap);
    f.Field("m_ScreenMap", &ScreenManager::m_ScreenMap);
}

// ---------------------------------------------------------------- layer collection

ScreenManager::TopToBottomLayerScreenCollection::TopToBottomLayerScreenCollection(std::vector<ScreenLayer*> aLayers)
    : mScreenLayers(std::move(aLayers)) {
    // The list must come lowest layer first. It is turned round once, so 0, 1, 2 is held as 2, 1,
    // 0 and each walk over it starts at the top.
    std::reverse(mScreenLayers.begin(), mScreenLayers.end());
}

// Goes by the children of the layers, not by mScreenList, so copies not yet initialised and
// screens on their way out are included.
std::vector<BaseScreen*> ScreenManager::TopToBottomLayerScreenCollection::AllScreens() const {
    std::vector<BaseScreen*> out;
    for (const ScreenLayer* layer : mScreenLayers)
        for (BaseScreen* screen : layer->EnumerateScreensTopToBottom()) out.push_back(screen);
    return out;
}

ScreenLayer* ScreenManager::TopToBottomLayerScreenCollection::GetTopMostUsedLayer() const {
    for (ScreenLayer* layer : mScreenLayers)
        if (layer->HaveScreen()) return layer;
    return nullptr;
}

ScreenManager::TopToBottomLayerScreenCollection ScreenManager::TopToBottomLayerScreenCollection::Under(
    EScreenLayers aLayerId) const {
    // Filled directly, because the constructor that takes a list would reverse the order. The
    // comparison is strict: with layers 3 to 0, Under(2) gives 1, 0 and leaves out layer 2 itself.
    TopToBottomLayerScreenCollection out;
    for (ScreenLayer* layer : mScreenLayers)
        if (layer->LayerId() < aLayerId) out.mScreenLayers.push_back(layer);
    return out;
}

ScreenManager::TopToBottomLayerScreenCollection ScreenManager::TopToBottomLayerScreenCollection::Above(
    EScreenLayers aLayerId) const {
    TopToBottomLayerScreenCollection out;
    for (ScreenLayer* layer : mScreenLayers)
        if (layer->LayerId() > aLayerId) out.mScreenLayers.push_back(layer);
    return out;
}

// ---------------------------------------------------------------- set-up

void ScreenManager::Init() {
    mCommandControl.OnCommandShow.AddListener(this, &ScreenManager::OnCommandShow);
    mCommandControl.OnCommandHide.AddListener(this, &ScreenManager::OnCommandHide);
    CreateLayers();
    if (!m_ScreenMap) {
        eng::Log::Error("ScreenManager: no screen map; no screen can be shown");
    } else {
        for (int i = 0; i < SCREEN_COUNT; ++i)
            if (!m_ScreenMap->Contains(static_cast<EScreen>(i)))
                eng::Log::Error("ScreenManager: the screen map has no entry for " +
                                std::string(ScreenName(static_cast<EScreen>(i))));
    }
    // The collection keeps plain pointers taken from mLayerList, so it can only be built after
    // CreateLayers.
    std::vector<ScreenLayer*> layers;
    for (auto& [id, layer] : mLayerList) layers.push_back(layer.Get());
    mTopToBottomScreenCollection = TopToBottomLayerScreenCollection(std::move(layers));
}

void ScreenManager::CreateLayers() {
    eng::World& world = GetWorld();
    eng::SceneObject* root = world.CreateObject("Layers", &GetObject());
    mRootLayers = root;
    std::vector<std::string> sortingLayers;
    for (int i = 0; i < SCREEN_LAYER_COUNT; ++i) {
        const auto id = static_cast<EScreenLayers>(i);
        sortingLayers.emplace_back(ScreenLayerName(id));
        eng::SceneObject* object = world.CreateObject(std::to_string(i) + " - " + std::string(ScreenLayerName(id)), root);
        auto* layer = object->AddComponent<ScreenLayer>();
        ScreenLayerData data;
        if (m_LayerMap && m_LayerMap->Contains(id)) data = (*m_LayerMap)[id];
        layer->Init(id, root, data);
        mLayerList[id] = layer;
    }
    // The canvases of the screens sort by their layer's name.
    world.GetUi().SetSortingLayers(sortingLayers);
    ApplyComfortText(world);  // the player's text size, before the first screen
    if (!m_LayerMap) eng::Log::Error("ScreenManager: no layer map; the layers use default settings");
}

ScreenLayer* ScreenManager::Layer(EScreenLayers aLayerId) const {
    auto it = mLayerList.find(aLayerId);
    return it == mLayerList.end() ? nullptr : it->second.Get();
}

const ScreenData* ScreenManager::DataOf(EScreen aScreenId) const {
    if (!m_ScreenMap || !m_ScreenMap->Contains(aScreenId)) return nullptr;
    return &(*m_ScreenMap)[aScreenId];
}

void ScreenManager::TraceScreen(const char* aOp, EScreen aScreenId) const {
    if (eng::Trace* trace = GetWorld().GetTrace()) trace->Write("screen", {{"op", aOp}, {"id", ScreenName(aScreenId)}});
}

// ---------------------------------------------------------------- frame

void ScreenManager::OnUpdate() {
    mCommandControl.ProcessCommand();
    if (GetWorld().GetInput().GetBackKeyDown()) NotifyBackPressed();
}

// Only the screens on show take the key: one whose hide was accepted would
// close a second time, one whose show is still queued is not seen yet.
void ScreenManager::NotifyBackPressed() {
    for (BaseScreen* screen : mTopToBottomScreenCollection.AllScreens()) {
        // A copy sits on its layer for a frame before it is initialised, hence the first test.
        // Hide takes a screen off mScreenList while its object is still there, hence the second,
        // which also tells an old copy from a new one with the same id.
        if (!screen->IsInitialized() || GetScreen(screen->ScreenId()) != screen || !screen->HasBeenShown()) continue;
        if (screen->ApplicationBackRequested()) break;
    }
}

// ---------------------------------------------------------------- show

bool ScreenManager::Show(EScreen aScreenId, EScreenHistory aScreenHistory) {
    return ShowWithParameter(aScreenId, {}, aScreenHistory);
}

bool ScreenManager::ShowPopupWithParameter(EScreen aScreenId, std::any aParam) {
    return ShowWithParameter(aScreenId, std::move(aParam), EScreenHistory::None);
}

bool ScreenManager::ShowInstant(EScreen aScreenId, EScreenHistory aScreenHistory) {
    return ShowInstantWithParameter(aScreenId, {}, aScreenHistory);
}

bool ScreenManager::ShowInstantPopupWithParameter(EScreen aScreenId, std::any aParam) {
    return ShowInstantWithParameter(aScreenId, std::move(aParam), EScreenHistory::None);
}

// True means the show was accepted, not that the screen is there: a new copy goes live at least a
// frame later, and a screen found live by the routine is left as it is.
bool ScreenManager::ShowWithParameter(EScreen aScreenId, std::any aParam, EScreenHistory aScreenHistory) {
    if (!ValidateBeforeShow(aScreenId, false)) return false;
    // Read now and carried along: the routine goes on a frame later, when the group may be closed
    // and IsGrouping would give another answer.
    const bool grouped = mCommandControl.IsGrouping();
    if (!StartRoutine(InternalShow(aScreenId, std::move(aParam), aScreenHistory, grouped, false)).IsValid()) {
        mBeingCreated.erase(aScreenId);  // an inactive manager runs no routine
        if (grouped) mCommandControl.AbandonPending(EScreenCommand::Show, aScreenId);
        return false;
    }
    return true;
}

bool ScreenManager::ShowInstantWithParameter(EScreen aScreenId, std::any aParam, EScreenHistory aScreenHistory) {
    if (!ValidateBeforeShow(aScreenId, true)) return false;
    if (!StartRoutine(InternalShow(aScreenId, std::move(aParam), aScreenHistory, false, true)).IsValid()) {
        // ValidateBeforeShow has already noted the id; if it stayed, each later show of this
        // screen would be refused as being created.
        mBeingCreated.erase(aScreenId);
        return false;
    }
    return true;
}

// More than a check: it may hide the layer's top screen, and on success it notes the id as being
// created and enters the show in an open group.
bool ScreenManager::ValidateBeforeShow(EScreen aScreenId, bool aInstant) {
    if (!IsScreen(aScreenId)) {
        eng::Log::Error("ScreenManager: " + std::to_string(static_cast<int>(aScreenId)) + " is not a screen");
        return false;
    }
    const ScreenData* data = DataOf(aScreenId);
    if (!data || !data->m_Screen) {
        eng::Log::Error("ScreenManager: screen " + std::string(ScreenName(aScreenId)) + " has no template");
        return false;
    }
    // Its first copy is not live yet, so the live-screen check could not catch a second one.
    if (IsBeingCreated(aScreenId)) {
        eng::Log::Warning("ScreenManager: screen " + std::string(ScreenName(aScreenId)) +
                          " is already being created; this show is refused");
        return false;
    }
    if (ScreenLayer* layer = Layer(data->m_DefaultLayer); layer && !layer->LayerData().m_MultipleScreens) {
        if (layer->HaveScreen()) {
            BaseScreen* top = layer->GetTopScreen();
            // If the top screen refuses to hide, the new show is refused too. A null top means
            // that no child is an initialised screen yet.
            if (top && !Hide(top->ScreenId())) return false;
        }
        // A screen of this layer still being created is not its top screen yet:
        // this show replaces it once it is live, as it would a frame later.
        for (const EScreen other : mBeingCreated) {
            const ScreenData* otherData = DataOf(other);
            // Example: A is in creation when B of the same layer is asked for. A is marked here,
            // and its own InternalShow hides it as soon as it is live.
            if (otherData && otherData->m_DefaultLayer == data->m_DefaultLayer) mReplacedOnceLive.insert(other);
        }
    }
    // An instant show skips the queue, so it never joins a group: nothing would complete it.
    if (!aInstant && mCommandControl.IsGrouping()) mCommandControl.PendingCommand(EScreenCommand::Show, aScreenId);
    // Noted after the loop above, or the screen would mark itself for replacement and be hidden on
    // arrival.
    mBeingCreated.insert(aScreenId);
    return true;
}

eng::Routine ScreenManager::InternalShow(EScreen aScreenId, std::any aParam, EScreenHistory aScreenHistory,
                                         bool aIsGrouped, bool aInstant) {
    // Already live, so no second copy is made: the notes of ValidateBeforeShow are undone, and a
    // group stops waiting for a screen that will not arrive.
    if (HaveScreen(aScreenId)) {
        mBeingCreated.erase(aScreenId);
        mReplacedOnceLive.erase(aScreenId);
        if (aIsGrouped) mCommandControl.AbandonPending(EScreenCommand::Show, aScreenId);
        co_return;
    }
    BaseScreen* screen = co_await CreateScreen(aScreenId);
    mBeingCreated.erase(aScreenId);
    // Null when the template has no screen component or the copy died during its frame of waiting.
    // A group must be told, or its command would never become ready.
    if (!screen) {
        mReplacedOnceLive.erase(aScreenId);
        if (aIsGrouped) mCommandControl.AbandonPending(EScreenCommand::Show, aScreenId);
        co_return;
    }
    screen->Init(aScreenId, aScreenHistory, DataOf(aScreenId)->m_DefaultLayer, std::move(aParam));
    if (aInstant) {
        OnCommandShow(screen);
    } else if (aIsGrouped) {
        mCommandControl.FillPendingCommand(EScreenCommand::Show, screen);
    } else {
        mCommandControl.SendCommand(EScreenCommand::Show, screen);
    }
    // From here on GetScreen finds the screen. The hide below needs that: for an id not in
    // mScreenList, Hide does nothing and returns true.
    mScreenList[aScreenId] = screen;
    if (mReplacedOnceLive.erase(aScreenId) != 0) Hide(aScreenId);
}

eng::Task<BaseScreen*> ScreenManager::CreateScreen(EScreen aScreenId) {
    const ScreenData* data = DataOf(aScreenId);
    ScreenLayer* layer = Layer(data->m_DefaultLayer);
    eng::SceneObject* copy = GetWorld().Instantiate(*data->m_Screen, layer ? &layer->GetObject() : nullptr);
    BaseScreen* screen = copy ? copy->GetComponent<BaseScreen>() : nullptr;
    if (!screen) {
        eng::Log::Error("ScreenManager: template " + data->m_Screen->Path() + " of screen " +
                        std::string(ScreenName(aScreenId)) + " has no screen component");
        if (copy) GetWorld().Destroy(copy);
        co_return nullptr;
    }
    screen->mCreatedAs = aScreenId;
    RegisterScreen(screen, data->m_DefaultLayer);
    // References, not plain pointers: the listener sits in the screen's signal and checks that
    // both the manager and the screen still exist before it acts.
    eng::Ref<ScreenManager> self(this);
    eng::Ref<BaseScreen> created(screen);
    screen->VisibleStateChanged.AddListener([self, created](bool aVisible) {
        if (self && created) self->OnScreenVisibleStateChanged(created.Get(), aVisible);
    });
    TraceScreen("created", aScreenId);
    ScreenInstantiated.Invoke(screen);
    if (created) screen->PreActivate();
    // During this frame the copy is on its layer but uninitialised, and HaveScreen is still false;
    // mBeingCreated is what stops a second show of the same id.
    co_await eng::WaitNextFrame{};
    // Read through the reference again after the wait: null when the copy was destroyed in the
    // meantime.
    co_return created.Get();
}

void ScreenManager::OnCommandShow(BaseScreen* aScreen) {
    // The history is written when the command runs, not when the show is asked for, so its entries
    // follow the order in which the shows are carried out.
    mHistory.Register(*aScreen, aScreen->Parameters());
    aScreen->Show();
    TraceScreen("show", aScreen->ScreenId());
    OnScreenShow.Invoke(aScreen);
}

// ---------------------------------------------------------------- hide

bool ScreenManager::Hide(EScreen aScreenId) {
    BaseScreen* screen = GetScreen(aScreenId);
    // A screen that is not live counts as hidden, so a second hide returns true without sending a
    // second command.
    if (!screen) return true;
    if (!screen->HideRequested()) return false;
    screen->PreDeactivate();
    if (mCommandControl.IsGrouping())
        mCommandControl.PendingCommand(EScreenCommand::Hide, aScreenId, screen);
    else
        mCommandControl.SendCommand(EScreenCommand::Hide, screen);
    // Off the list as soon as the hide is accepted, though the command may still wait in the
    // queue: the id is free for a new show while the old copy is leaving.
    mScreenList.erase(aScreenId);
    return true;
}

bool ScreenManager::HideInstant(EScreen aScreenId) {
    BaseScreen* screen = GetScreen(aScreenId);
    if (!screen) return true;
    if (!screen->HideRequested()) return false;
    mScreenList.erase(aScreenId);
    OnCommandHide(screen);
    return true;
}

bool ScreenManager::HideInstantAllScreenFromLayer(EScreenLayers aLayerId) {
    const ScreenLayer* layer = Layer(aLayerId);
    if (!layer) return true;
    // References, because a screen may be destroyed while the loop is hiding the others. The first
    // refusal ends the loop, and screens hidden before it stay hidden.
    std::vector<eng::Ref<BaseScreen>> screens;
    for (BaseScreen* s : layer->EnumerateScreensTopToBottom()) screens.emplace_back(s);
    for (auto& ref : screens)
        if (BaseScreen* s = ref.Get(); s && s->IsInitialized() && !HideInstant(s->ScreenId())) return false;
    return true;
}

void ScreenManager::OnCommandHide(BaseScreen* aScreen) {
    // The id is read first, because the screen may be destroyed in the course of Hide, through
    // OnScreenVisibleStateChanged, and the trace still needs it.
    const EScreen id = aScreen->ScreenId();
    eng::Ref<BaseScreen> screen(aScreen);
    aScreen->Hide();
    TraceScreen("hide", id);
    if (screen) OnScreenHide.Invoke(screen.Get());
}

void ScreenManager::OnScreenVisibleStateChanged(BaseScreen* aScreen, bool aVisible) {
    if (aVisible) return;
    const EScreenLayers layerId = aScreen->Layer();
    // The leaving screen is still a child here, so a count of 1 means the layer is about to be
    // empty.
    if (const ScreenLayer* layer = Layer(layerId); layer && layer->GetObject().GetChildCount() <= 1) {
        const bool blockedAbove = AreInputsBlockedByAboveLayers(layerId);
        SetScreensBelowInteractable(layerId, !blockedAbove);
        // A blocking layer below the one that empties still keeps the screens under it from input.
        if (!blockedAbove) {
            const TopToBottomLayerScreenCollection under = mTopToBottomScreenCollection.Under(layerId);
            for (const ScreenLayer* below : under.Layers())
                if (below->LayerData().m_BlockInput && below->HaveScreen()) {
                    // Example: layer 3 empties while layer 2 blocks and has a screen. The call
                    // above frees layers 2, 1 and 0, and this one blocks 1 and 0 again. The walk
                    // starts at the top, so the first blocking layer found covers everything lower
                    // and the loop can stop.
                    SetScreensBelowInteractable(below->LayerId(), false);
                    break;
                }
        }
    }
    // A hidden screen is not kept: the next show makes a new copy from the template.
    GetWorld().Destroy(&aScreen->GetObject());
}

// ---------------------------------------------------------------- queries

bool ScreenManager::HaveScreen(EScreen aScreenId) const { return GetScreen(aScreenId) != nullptr; }

BaseScreen* ScreenManager::GetScreen(EScreen aScreenId) const {
    auto it = mScreenList.find(aScreenId);
    return it == mScreenList.end() ? nullptr : it->second.Get();
}

std::vector<BaseScreen*> ScreenManager::GetAllScreenFromLayer(EScreenLayers aLayerId) const {
    const ScreenLayer* layer = Layer(aLayerId);
    return layer ? layer->EnumerateScreensTopToBottom() : std::vector<BaseScreen*>{};
}

// ---------------------------------------------------------------- history

bool ScreenManager::RequestBack(EScreen aScreenId) {
    BaseScreen* screen = GetScreen(aScreenId);
    return !screen || screen->BackRequested();
}

bool ScreenManager::Back() {
    if (!mHistory.HaveHistory()) return true;
    const EScreen current = mHistory.Back().mScreenId;
    // The previous back is still carried out (its screen is on its way back):
    // this one must not pop the history a second time.
    if (IsBeingCreated(current)) return false;
    if (!RequestBack(current)) return false;
    // The screen can refuse in RequestBack or in Hide. Both come before Unregister, so a refused
    // back leaves the history as it was.
    if (!Hide(current)) return false;
    mHistory.Unregister();
    if (mHistory.HaveHistory()) {
        // Example: with MainMenu under another screen, that screen is hidden and popped, and
        // MainMenu is shown again with its stored parameters unless it is still live. Its entry
        // already lies on the stack, hence EScreenHistory::None.
        const ScreenHistory::SScreenInfo previous = mHistory.Back();
        // A copy being created is on its way already: asking again would be refused.
        if (!HaveScreen(previous.mScreenId) && !IsBeingCreated(previous.mScreenId))
            ShowWithParameter(previous.mScreenId, previous.mScreenParameters, EScreenHistory::None);
    }
    return true;
}

void ScreenManager::PopHistoryUntil(EScreen aScreenId) {
    if (mHistory.IsEmpty()) return;
    mHistory.PopUntil(aScreenId);
}

// ---------------------------------------------------------------- grouping

void ScreenManager::BeginScreenGroup() { mCommandControl.BeginGroup(); }

void ScreenManager::EndScreenGroup() {
    // Closed before the routine starts, so later shows take the ordinary queue; shows already in
    // creation still join the group through the flag they carry.
    mCommandControl.EndGroup();
    StartRoutine(mCommandControl.SendPending());
}

// ---------------------------------------------------------------- placing and input blocking

void ScreenManager::RegisterScreen(eng::Component* aScreenObject, EScreenLayers aLayerId) {
    if (!aScreenObject) return;
    SetCamera(aScreenObject->GetObject());
    SetLayer(aScreenObject->GetObject(), aLayerId);
}

void ScreenManager::SetCamera(eng::SceneObject& aObject) {
    eng::Canvas* canvas = aObject.GetComponent<eng::Canvas>();
    if (!canvas) canvas = aObject.GetComponentInChildren<eng::Canvas>(true);
    if (canvas) canvas->SetCamera(m_ScreenCamera.Get());
    // Screens are drawn by the screen camera alone.
    for (eng::Camera* camera : aObject.GetComponentsInChildren<eng::Camera>(true)) GetWorld().Destroy(camera);
}

void ScreenManager::SetLayer(eng::SceneObject& aObject, EScreenLayers aLayerId) {
    ScreenLayer* layer = Layer(aLayerId);
    if (!layer) return;
    const bool blocked = AreInputsBlockedByAboveLayers(aLayerId);
    layer->AddScreen(aObject);
    if (BaseScreen* screen = aObject.GetComponent<BaseScreen>()) screen->SetInteractable(!blocked);
    // Blocking reaches strictly lower layers: when the topmost used layer blocks, the screens
    // under it lose input while its own screens keep their state.
    if (ScreenLayer* top = mTopToBottomScreenCollection.GetTopMostUsedLayer(); top && top->LayerData().m_BlockInput)
        SetScreensBelowInteractable(top->LayerId(), false);
}

bool ScreenManager::AreInputsBlockedByAboveLayers(EScreenLayers aLayerId) const {
    const TopToBottomLayerScreenCollection above = mTopToBottomScreenCollection.Above(aLayerId);
    for (const ScreenLayer* layer : above.Layers())
        if (layer->LayerData().m_BlockInput && layer->HaveScreen()) return true;
    return false;
}

void ScreenManager::SetScreensBelowInteractable(EScreenLayers aLayerId, bool aInteractable) {
    // Overwrites the state of each screen underneath without regard to other blocking layers; a
    // caller that passes true must block again where one remains.
    for (BaseScreen* screen : mTopToBottomScreenCollection.Under(aLayerId).AllScreens()) screen->SetInteractable(aInteractable);
}

// ---------------------------------------------------------------- the game's use

void ScreenManager::ShowTitleLoading() {
    // Both tests are needed: HaveScreen is still false while the first copy is in creation, and a
    // second Show would then only log a warning and be refused.
    if (!HaveScreen(EScreen::TitleLoading) && !IsBeingCreated(EScreen::TitleLoading))
        Show(EScreen::TitleLoading, EScreenHistory::None);
}

void ScreenManager::ShowMainScreens() {
    Show(EScreen::DefaultBackground, EScreenHistory::None);
    Show(EScreen::MainMenu, EScreenHistory::Register);
}

eng::SceneObject* ScreenManager::GetScreenCameraObject() {
    return m_ScreenCamera ? &m_ScreenCamera->GetObject() : nullptr;
}

void ScreenManager::AddTransitionListener(IScreenTransitionListener& aListener) {
    if (mTransitionListeners.count(&aListener)) return;
    // The cast goes through the listener's real type to reach its eng::Object side, which the
    // reference needs to notice its death. Where asserts are compiled out and the cast fails, the
    // reference is null and the listener is never called.
    auto* object = dynamic_cast<eng::Object*>(&aListener);
    assert(object && "ScreenManager::AddTransitionListener: the listener must be a component");
    const eng::Ref<eng::Object> alive(object);
    IScreenTransitionListener* listener = &aListener;
    const eng::ListenerId shown = OnScreenShow.AddListener([alive, listener](BaseScreen* aScreen) {
        if (alive && aScreen) listener->OnScreenShow(aScreen->SoundTransitionIn());
    });
    const eng::ListenerId hidden = OnScreenHide.AddListener([alive, listener](BaseScreen* aScreen) {
        if (alive && aScreen) listener->OnScreenHide(aScreen->SoundTransitionOut());
    });
    mTransitionListeners[&aListener] = {shown, hidden};
}

void ScreenManager::RemoveTransitionListener(IScreenTransitionListener& aListener) {
    auto it = mTransitionListeners.find(&aListener);
    if (it == mTransitionListeners.end()) return;
    OnScreenShow.RemoveListener(it->second.first);
    OnScreenHide.RemoveListener(it->second.second);
    mTransitionListeners.erase(it);
}

}  // namespace game
