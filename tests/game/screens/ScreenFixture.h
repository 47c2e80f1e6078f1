/*
 * Builds a small world around one ScreenManager, so that tests can show and hide screens and read
 * back which hooks ran and in what order. SetUp generates a template for each id below
 * SCREEN_COUNT and the screen and layer maps, then instantiates the manager last, because its
 * template names those maps by path. TestScreen appends its hooks to one list shared by all
 * screens, and HooksOf picks out those of a single screen. A derived fixture can put in another
 * screen component by overriding ScreenType.
 */
#pragma once
// A world with a screen manager over test content: every screen has its own
// template whose root carries a recording screen, a canvas covering the
// canvas and a back button; some screens are animated with a 0.1 s "in" and
// "out" controller.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/world/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Content.h"
#include "game/GameModule.h"
#include "game/screens/BaseAppScreen.h"
#include "game/screens/ScreenManager.h"

namespace screentest {

// The list is static and outlives a test, so SetUp has to clear it or hooks of the test before
// would show up.
inline std::vector<std::string>& Hooks() {
    static std::vector<std::string> hooks;
    return hooks;
}

// Records hooks by name. Most overrides note the hook first and then call BaseAppScreen, so
// anything the base triggers in turn is listed after the hook that caused it. OnActivate,
// OnDeactivate and OnInteractableStateChanged do not call the base.
class TestScreen : public game::BaseAppScreen {
public:
    // While true, OnValidateBeforeHide answers false. It is a described field, so a template can
    // set it as well as a test.
    bool m_RefuseHide = false;
    static void Describe(eng::Fields<TestScreen>& f) {
        // Brings in the base fields, so m_BtnBack from the template's JSON can be set on this type
        // too.
        f.Inherit<game::BaseAppScreen>();
        f.Field("m_RefuseHide", &TestScreen::m_RefuseHide);
    }
    // Counts calls whatever their argument, so turning interaction off and on again adds 2.
    int interactableChanges = 0;

protected:
    // The colon ends the name, so HooksOf can tell a screen from another whose name merely starts
    // the same way.
    void Note(const std::string& aHook) { Hooks().push_back(GetName() + ":" + aHook); }
    void OnBeforeActivate() override { Note("OnBeforeActivate"); BaseAppScreen::OnBeforeActivate(); }
    void OnBeforeDeactivate() override { Note("OnBeforeDeactivate"); BaseAppScreen::OnBeforeDeactivate(); }
    void OnActivate() override { Note("OnActivate"); }
    void OnDeactivate() override { Note("OnDeactivate"); }
    void OnBeforeShow() override { Note("OnBeforeShow"); BaseAppScreen::OnBeforeShow(); }
    void OnAfterShow() override { Note("OnAfterShow"); BaseAppScreen::OnAfterShow(); }
    void OnBeforeHide() override { Note("OnBeforeHide"); BaseAppScreen::OnBeforeHide(); }
    void OnAfterHide() override { Note("OnAfterHide"); BaseAppScreen::OnAfterHide(); }
    void OnInit(const std::any& aParameter) override { Note("OnInit"); BaseAppScreen::OnInit(aParameter); }
    void OnShow(bool aBackward) override { Note(aBackward ? "OnShow(true)" : "OnShow(false)"); BaseAppScreen::OnShow(aBackward); }
    void OnHide(bool aBackward) override { Note(aBackward ? "OnHide(true)" : "OnHide(false)"); BaseAppScreen::OnHide(aBackward); }
    bool OnValidateBeforeHide() override { return !m_RefuseHide; }
    void OnInteractableStateChanged(bool) override { ++interactableChanges; }
};

class ScreenTest : public ::testing::Test {
protected:
    // Screens with an animated transition.
    static inline const std::set<game::EScreen> ANIMATED{game::EScreen::MainMenu, game::EScreen::DadIvuvQRCode,
                                                         game::EScreen::SmallContestBriefPopUp};

    void SetUp() override {
        game::RegisterGameTypes();
        // The name must match the "type" that ScreenType writes into the templates, and it has to
        // be registered before one of them is instantiated.
        eng::ComponentRegistry::Get().Register<TestScreen>("TestScreen");
        Hooks().clear();
        // A trigger "in" leads from Idle to In, which lasts 0.1 s and then passes to Shown by its
        // exit time. "out" can start from any state, so a screen may be sent away while it is
        // still coming in; it ends in Gone.
        content.AddData("data/ui/InOut", R"({"type": "AnimationController",
          "m_Parameters": [{"m_Name": "in", "m_Type": "Trigger"}, {"m_Name": "out", "m_Type": "Trigger"}],
          "m_Layers": [{"m_Name": "Base", "m_States": [
              {"m_Name": "Idle"}, {"m_Name": "In", "m_Length": 0.1, "m_Behaviours": ["ScreenActivate"]},
              {"m_Name": "Shown"}, {"m_Name": "Out", "m_Length": 0.1, "m_Behaviours": ["ScreenDeactivate"]}, {"m_Name": "Gone"}],
            "m_Transitions": [
              {"m_From": "Idle", "m_To": "In", "m_Conditions": [{"m_Parameter": "in", "m_Mode": "If"}]},
              {"m_From": "In", "m_To": "Shown", "m_HasExitTime": true},
              {"m_From": "Any", "m_To": "Out", "m_Conditions": [{"m_Parameter": "out", "m_Mode": "If"}]},
              {"m_From": "Out", "m_To": "Gone", "m_HasExitTime": true}]}]})");
        std::string keys, values;
        // Ids are taken as running from 0 to SCREEN_COUNT - 1 without gaps. keys and values grow
        // in step because the map pairs the two arrays by position, and the first round adds no
        // comma.
        for (int i = 0; i < game::SCREEN_COUNT; ++i) {
            const auto id = static_cast<game::EScreen>(i);
            const std::string name(game::ScreenName(id));
            content.AddTemplate("templates/S/" + name, ScreenTemplate(name, ANIMATED.count(id) != 0, ScreenType(id)));
            keys += (i ? ", \"" : "\"") + name + "\"";
            // The std::string around the separator is needed: two string literals cannot be joined
            // with +.
            values += std::string(i ? ", " : "") + R"({"m_Screen": "templates/S/)" + name + R"(", "m_DefaultLayer": ")" +
                      std::string(game::ScreenLayerName(LayerOf(id))) + "\"}";
        }
        content.AddData("data/ui/ScreenMap", R"({"type": "ScreenMap", "m_SerializedT": [)" + keys +
                                                 R"(], "m_SerializedU": [)" + values + "]}");
        // Background, Foreground and Popup hold one screen at a time, the others several. Loading
        // and Popup block input. The plane distances fall from 500 for Background to 50 for Debug,
        // in the order of the names.
        content.AddData("data/ui/LayerMap", R"({"type": "ScreenLayerMap",
          "m_SerializedT": ["Background", "Foreground", "Hud", "Loading", "Popup", "Debug"],
          "m_SerializedU": [{"m_MultipleScreens": false, "m_PlaneDistance": 500},
                            {"m_MultipleScreens": false, "m_PlaneDistance": 400},
                            {"m_MultipleScreens": true, "m_PlaneDistance": 300},
                            {"m_MultipleScreens": true, "m_BlockInput": true, "m_PlaneDistance": 200},
                            {"m_MultipleScreens": false, "m_BlockInput": true, "m_PlaneDistance": 100},
                            {"m_MultipleScreens": true, "m_PlaneDistance": 50}]})");
        // The child's name must be the one given in m_ScreenCamera.
        const auto& managerTemplate = content.AddTemplate("templates/managers/ScreenManager", R"({"name": "ScreenManager",
          "components": [{"type": "ScreenManager", "m_ScreenCamera": "ScreenCamera",
                          "m_LayerMap": "data/ui/LayerMap", "m_ScreenMap": "data/ui/ScreenMap"}],
          "children": [{"name": "ScreenCamera", "components": [{"type": "Camera"}]}]})");
        manager = world.Instantiate(managerTemplate)->GetComponent<game::ScreenManager>();
        // A fatal failure in SetUp keeps the test body from running, so tests can use manager
        // without a null check.
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(game::ScreenManager::Instance(), manager);
    }

    // Feeds m_DefaultLayer in the screen map. A screen without a case of its own lands on Popup,
    // among them SmallContestBriefPopUp, and no screen is given the Debug layer.
    static game::EScreenLayers LayerOf(game::EScreen aId) {
        using game::EScreen;
        using game::EScreenLayers;
        switch (aId) {
            case EScreen::DefaultBackground: return EScreenLayers::Background;
            case EScreen::MainMenu:
            case EScreen::DadIvuvQRCode:
            case EScreen::DadIvuvAR: return EScreenLayers::Foreground;
            case EScreen::HUDCollectionMenu: return EScreenLayers::Hud;
            case EScreen::TitleLoading:
            case EScreen::TransitionLoading: return EScreenLayers::Loading;
            default: return EScreenLayers::Popup;
        }
    }

    // The screen component of a screen's template.
    virtual std::string ScreenType(game::EScreen) const { return R"({"type": "TestScreen", "m_BtnBack": "BtnBack"})"; }

    // aScreenType is pasted in as the first entry of the component list, so it must be one or more
    // JSON objects without a trailing comma.
    static std::string ScreenTemplate(const std::string& aName, bool aAnimated, const std::string& aScreenType) {
        std::string components = aScreenType + R"(, {"type": "Canvas"}, {"type": "Image"})";
        // Only these screens take time to come and go; the others get neither an Animator nor a
        // transition component.
        if (aAnimated)
            components += R"(, {"type": "Animator", "m_Controller": "data/ui/InOut"},
                             {"type": "AnimatedScreenTransition", "m_Animator": ""})";
        // With anchors and pivot at (0, 0) the button covers 100 x 100 units in one corner of the
        // canvas, whatever the canvas size, so a test can tap it at a fixed position.
        return R"({"name": ")" + aName + R"(", "components": [)" + components + R"(],
          "children": [{"name": "BtnBack", "components": [
              {"type": "RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [0, 0], "m_Pivot": [0, 0], "m_SizeDelta": [100, 100]},
              {"type": "Image"}, {"type": "Button"}]}]})";
    }

    void Frames(int aCount) {
        for (int i = 0; i < aCount; ++i) world.Frame();
    }
    // Runs frames until the screen is live and has no transition running.
    void Settle(int aMaxFrames = 30) {
        // The count alone sets how long this runs: 30 frames by default, without a look at any
        // screen.
        for (int i = 0; i < aMaxFrames; ++i) world.Frame();
    }
    TestScreen* Screen(game::EScreen aId) const { return manager->GetScreen<TestScreen>(aId); }
    // The hooks noted for one screen, in order.
    static std::vector<std::string> HooksOf(const std::string& aName) {
        std::vector<std::string> out;
        // rfind with position 0 tests for a prefix only. For "MainMenu" the entry
        // "MainMenu:OnShow(false)" loses its first 9 characters and becomes "OnShow(false)".
        for (const std::string& h : Hooks())
            if (h.rfind(aName + ":", 0) == 0) out.push_back(h.substr(aName.size() + 1));
        return out;
    }

    // Declared before world, which keeps a pointer to it: members are destroyed in reverse order,
    // so the content is still there while the world goes down.
    eng::Content content;
    eng::World world{eng::WorldOptions{&content}};
    game::ScreenManager* manager = nullptr;
};

}  // namespace screentest
