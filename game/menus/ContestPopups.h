#pragma once
// The contest's popups. The main menu decides when each opens; these only
// offer their buttons: the info buttons open the contest page (they send
// first, then close), the completed popup's contest button closes first and
// then opens the page, and yes on the increase-your-chances popup trades the
// finds for one more chance.
#include <initializer_list>

#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/events/EGlobalEvent.h"
#include "game/menus/PlainPopups.h"

namespace game {

// A contest popup: binds its buttons when made and lets them go when destroyed.
// Outside the contest's window its body says that the contest has ended or when
// it opens, and the buttons that invite the player to take part are hidden; the
// panel then closes up round what still shows.
class ContestPopUp : public PlainPopUp {
public:
    // The heading an inviting title gives way to outside the window.
    static constexpr const char* CLOSED_TITLE_TERM = "Localization/contest_brief_title";

    eng::Ref<eng::Text> bodyText;   // the popup's words; optional
    eng::Ref<eng::Text> titleText;  // a title that invites (set only then); optional

    static void Describe(eng::Fields<ContestPopUp>& f) {
        f.Inherit<PlainPopUp>();
        f.Field("bodyText", &ContestPopUp::bodyText);
        f.Field("titleText", &ContestPopUp::titleText);
    }

    // Sends ContestPopupBtnPressed, then closes the popup.
    void SendContestThenBack();

protected:
    // Fits the panel to what still shows once buttons are hidden, then as a plain popup.
    void OnInit(const std::any& aParameter) override;
    // Sends aEvent (no arguments) on the event bus.
    static void Send(EGlobalEvent aEvent);
    static void Unbind(eng::Ref<eng::Button>& aButton);
    // Outside the window: the body says so, an inviting title gives way and aInvitations hide. Whether the window is open
    // (or there is no main menu or no contest to say otherwise).
    bool ShowContestCalendar(std::initializer_list<eng::Ref<eng::Button>*> aInvitations);
};

class ContestFirstAccessPopUp : public ContestPopUp {
public:
    eng::Ref<eng::Button> infoBtn;

    static void Describe(eng::Fields<ContestFirstAccessPopUp>& f) {
        f.Inherit<ContestPopUp>();
        f.Field("infoBtn", &ContestFirstAccessPopUp::infoBtn);
    }

protected:
    void OnInit(const std::any& aParameter) override;
    void OnDestroy() override;
};

class ContestReminderPopup : public ContestPopUp {
public:
    eng::Ref<eng::Button> infoBtn;
    eng::Ref<eng::Text> collectionCountText;

    static void Describe(eng::Fields<ContestReminderPopup>& f) {
        f.Inherit<ContestPopUp>();
        f.Field("infoBtn", &ContestReminderPopup::infoBtn);
        f.Field("collectionCountText", &ContestReminderPopup::collectionCountText);
    }

protected:
    void OnInit(const std::any& aParameter) override;
    void OnDestroy() override;
};

class BigContestBriefPopUp : public ContestPopUp {
public:
    eng::Ref<eng::Button> rulesBtn;

    static void Describe(eng::Fields<BigContestBriefPopUp>& f) {
        f.Inherit<ContestPopUp>();
        f.Field("rulesBtn", &BigContestBriefPopUp::rulesBtn);
    }

protected:
    void OnInit(const std::any& aParameter) override;
};

class BigContestCompletedPopUp : public ContestPopUp {
public:
    eng::Ref<eng::Button> contestBTN;
    eng::Ref<eng::Button> rulesBtn;

    static void Describe(eng::Fields<BigContestCompletedPopUp>& f) {
        f.Inherit<ContestPopUp>();
        f.Field("contestBTN", &BigContestCompletedPopUp::contestBTN);
        f.Field("rulesBtn", &BigContestCompletedPopUp::rulesBtn);
    }

    void OnContest();
    void OnRules();

protected:
    void OnInit(const std::any& aParameter) override;
    void OnDestroy() override;
};

class RulesPopUp : public ContestPopUp {
public:
    static constexpr const char* RULES_TERM = "Localization/contest_big_01_rulesInfo_Android";

    eng::Ref<eng::Text> RulesText;

    static void Describe(eng::Fields<RulesPopUp>& f) {
        f.Inherit<ContestPopUp>();
        f.Field("RulesText", &RulesPopUp::RulesText);
    }

protected:
    void OnInit(const std::any& aParameter) override;
};

class IncreaseYourChancesPopUp : public ContestPopUp {
public:
    // In place of the body when the venue asks for more finds before an extra chance ("{0}": the count).
    static constexpr const char* NEED_FINDS_TERM = "Localization/contest_chances_needFinds";
    static constexpr const char* NEED_ONE_FIND_TERM = "Localization/contest_chances_needOneFind";

    eng::Ref<eng::Button> yesBtn;
    eng::Ref<eng::Button> infoBtn;

    static void Describe(eng::Fields<IncreaseYourChancesPopUp>& f) {
        f.Inherit<ContestPopUp>();
        f.Field("yesBtn", &IncreaseYourChancesPopUp::yesBtn);
        f.Field("infoBtn", &IncreaseYourChancesPopUp::infoBtn);
    }

    void OnYes();

protected:
    void OnInit(const std::any& aParameter) override;
    void OnDestroy() override;
};

}  // namespace game
