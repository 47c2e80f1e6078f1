// The desk's rule on a SQLite ledger: every refusal, the freshness limits to
// the tick, the staff's texts in both languages, undo, and the schema.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "engine/loc/Localization.h"
#include "game/desk/Desk.h"
#include "tests/support/FaultyFileSystem.h"

namespace {

namespace desk = game::desk;
using desk::ERefusal;
using eng::TICKS_PER_SECOND;

const eng::Ticks NOW = eng::calendar::FromCivil(2026, 12, 20, 18, 0, 0);

std::string Code(const char* aName, eng::Ticks aMade) { return std::string(aName) + ":" + std::to_string(aMade); }

TEST(SnowflakeCodeText, OnlyTheGamesOwnSpellingIsACode) {
    struct Case {
        std::string text;
        std::optional<ERefusal> refusal;  // nullopt: a code
    };
    const std::string t = std::to_string(NOW);
    const Case cases[] = {
        {"Bear:" + t, std::nullopt},
        {"BaldEagle:" + t, std::nullopt},
        {"SantaClaus:0", std::nullopt},
        {"Bear:" + std::to_string(eng::MAX_TICKS), std::nullopt},
        {"Unicorn:" + t, ERefusal::UnknownName},
        {"bear:" + t, ERefusal::UnknownName},  // names are exact
        {"Last:" + t, ERefusal::UnknownName},
        {"", ERefusal::Malformed},
        {"Bear", ERefusal::Malformed},
        {"Bear:", ERefusal::Malformed},
        {":" + t, ERefusal::Malformed},
        {"Bear:0" + t, ERefusal::Malformed},  // a second spelling of the same moment
        {"Bear:+" + t, ERefusal::Malformed},
        {"Bear:-1", ERefusal::Malformed},
        {"Bear: " + t, ERefusal::Malformed},
        {"Bear:" + t + " ", ERefusal::Malformed},
        {"Bear:" + t + ":1", ERefusal::Malformed},
        {"Bear:" + std::to_string(eng::MAX_TICKS + 1), ERefusal::Malformed},
        {"Bear:99999999999999999999", ERefusal::Malformed},
        {"Bear:9999999999999999999", ERefusal::Malformed},  // 19 digits past the int64 range
        {"Be ar:" + t, ERefusal::Malformed},
        {std::string("Bear\0:1", 7), ERefusal::Malformed},
        {"Ours\xc3\xa9:" + t, ERefusal::Malformed},
        {std::string(10000, 'A') + ":" + t, ERefusal::Malformed},
        {"https://nightsky.example/hunt?station3", ERefusal::Malformed},
    };
    for (const Case& c : cases) {
        const desk::ParsedCode parsed = desk::ParseSnowflakeCode(c.text);
        if (!c.refusal) {
            ASSERT_TRUE(parsed.code) << c.text;
            EXPECT_EQ(parsed.code->Text(), c.text);
        } else {
            EXPECT_FALSE(parsed.code) << c.text;
            EXPECT_EQ(parsed.refusal, *c.refusal) << c.text;
        }
    }
}

TEST(SnowflakeCodeFreshness, LimitsHoldToTheTick) {
    desk::DeskSettings settings;  // 120 s old at most, 300 s ahead at most
    struct Case {
        eng::Ticks made;
        std::optional<ERefusal> refusal;
    };
    const Case cases[] = {
        {NOW, std::nullopt},
        {NOW - 120 * TICKS_PER_SECOND, std::nullopt},
        {NOW - 120 * TICKS_PER_SECOND - 1, ERefusal::TooOld},
        {NOW + 300 * TICKS_PER_SECOND, std::nullopt},
        {NOW + 300 * TICKS_PER_SECOND + 1, ERefusal::FromTheFuture},
        {0, ERefusal::TooOld},
        {eng::MAX_TICKS, ERefusal::FromTheFuture},
    };
    for (const Case& c : cases) EXPECT_EQ(desk::JudgeFreshness(c.made, NOW, settings), c.refusal) << c.made;
    settings.freshSeconds = 30;
    EXPECT_EQ(desk::JudgeFreshness(NOW - 31 * TICKS_PER_SECOND, NOW, settings), ERefusal::TooOld);
}

class DeskRule : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        ledger = desk::OpenLedger(dir / "ledger.sqlite", why);
        ASSERT_TRUE(ledger) << why;
        ASSERT_TRUE(desk::LoadDeskTexts(SKYHUNT_SOURCE_CONTENT, texts, why)) << why;
    }
    testing_support::TempDir dir;
    std::unique_ptr<desk::Ledger> ledger;
    eng::Localization texts;
};

TEST_F(DeskRule, EveryRefusalHasItsReasonAndItsTextInBothLanguages) {
    desk::DeskSettings settings;
    settings.onePerCooldown = true;
    settings.cooldownSeconds = 3600;
    desk::Desk one(*ledger, settings, "desk-1");
    desk::Desk two(*ledger, settings, "desk-2");
    ASSERT_TRUE(one.Check(Code("Bear", NOW - 5 * TICKS_PER_SECOND), NOW).accepted);

    struct Case {
        desk::Verdict verdict;
        ERefusal reason;
        const char* inEnglish;  // a part of the English detail
    };
    const Case cases[] = {
        {two.Check("Bear 639", NOW), ERefusal::Malformed, "not a snowflake code"},
        {two.Check(Code("Unicorn", NOW), NOW), ERefusal::UnknownName, "no constellation"},
        {two.Check(Code("Fox", NOW - 121 * TICKS_PER_SECOND), NOW), ERefusal::TooOld, "made 2 min 1 s ago"},
        {two.Check(Code("Fox", NOW + 301 * TICKS_PER_SECOND), NOW), ERefusal::FromTheFuture, "5 min 1 s in the future"},
        {two.Check(Code("Bear", NOW - 5 * TICKS_PER_SECOND), NOW + TICKS_PER_SECOND), ERefusal::AlreadyRedeemed,
         "at desk-1 on 2026-12-20 18:00:00"},
        // Another Bear code made within the hour of the first one.
        {two.Check(Code("Bear", NOW), NOW), ERefusal::CooldownRunning, "the next from 2026-12-20 18:59:55"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.verdict.accepted) << c.verdict.text;
        EXPECT_EQ(c.verdict.reason, c.reason) << c.verdict.text;
        texts.SetCurrentLanguage("en");
        const desk::VerdictTexts en = desk::DescribeVerdict(c.verdict, texts);
        EXPECT_EQ(en.headline, "Do not hand out");
        EXPECT_NE(en.detail.find(c.inEnglish), std::string::npos) << en.detail;
        texts.SetCurrentLanguage("fr");
        const desk::VerdictTexts fr = desk::DescribeVerdict(c.verdict, texts);
        EXPECT_EQ(fr.headline, "Ne rien remettre");
        EXPECT_FALSE(fr.detail.empty());
        EXPECT_NE(fr.detail, en.detail);
        EXPECT_EQ(fr.detail.find('{'), std::string::npos) << fr.detail;
    }
    // Every refusal was kept for the report, by reason.
    std::string why;
    const auto report = ledger->Report(0, why);
    ASSERT_TRUE(report) << why;
    for (const char* key : {"malformed", "unknown-name", "too-old", "from-the-future", "already-redeemed",
                            "cooldown-running"})
        EXPECT_GE(report->refusals.at(key), 1) << key;
    EXPECT_EQ(report->perDesk.at("desk-1"), 1);
    EXPECT_EQ(report->perConstellation.at("Bear"), 1);

    // Without the cooldown setting, another player's Bear code is a reward of its own.
    settings.onePerCooldown = false;
    desk::Desk three(*ledger, settings, "desk-3");
    EXPECT_TRUE(three.Check(Code("Bear", NOW), NOW).accepted);
}

TEST_F(DeskRule, AcceptanceSaysTheConstellationAndTheAge) {
    desk::Desk front(*ledger, {}, "front");
    const desk::Verdict verdict = front.Check(Code("SeaLion", NOW - 42 * TICKS_PER_SECOND), NOW);
    ASSERT_TRUE(verdict.accepted);
    texts.SetCurrentLanguage("fr");
    const desk::VerdictTexts fr = desk::DescribeVerdict(verdict, texts);
    EXPECT_EQ(fr.headline, "Remettre la récompense\u00A0: Otarie");  // the colon kept with the word before it
    EXPECT_EQ(fr.detail, "Code créé il y a 42 s");
}

TEST_F(DeskRule, UndoFreesTheCodeOnceAndIsKept) {
    desk::Desk front(*ledger, {}, "front");
    const std::string code = Code("Owl", NOW);
    using EKind = desk::UndoResult::EKind;
    EXPECT_EQ(front.UndoLast(NOW).kind, EKind::NothingToUndo);  // nothing yet
    ASSERT_TRUE(front.Check(code, NOW).accepted);
    const desk::UndoResult undo = front.UndoLast(NOW + TICKS_PER_SECOND);
    ASSERT_EQ(undo.kind, EKind::Undone) << undo.why;
    EXPECT_EQ(undo.code, code);
    EXPECT_EQ(front.UndoLast(NOW + 2 * TICKS_PER_SECOND).kind, EKind::NothingToUndo);  // one press, one undo
    EXPECT_TRUE(front.Check(code, NOW + 3 * TICKS_PER_SECOND).accepted);
    EXPECT_EQ(front.Check(code, NOW + 4 * TICKS_PER_SECOND).reason, ERefusal::AlreadyRedeemed);
    std::string why;
    const auto report = ledger->Report(0, why);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->undone, 1);
    EXPECT_EQ(report->perConstellation.at("Owl"), 1);
}

TEST_F(DeskRule, ReopeningKeepsTheRowsAndALaterSchemaIsNotTouched) {
    desk::Desk front(*ledger, {}, "front");
    const std::string code = Code("Wolf", NOW);
    ASSERT_TRUE(front.Check(code, NOW).accepted);
    ledger.reset();
    std::string why;
    auto again = desk::OpenLedger(dir / "ledger.sqlite", why);
    ASSERT_TRUE(again) << why;
    desk::Desk back(*again, {}, "back");
    EXPECT_EQ(back.Check(code, NOW).reason, ERefusal::AlreadyRedeemed);
    again.reset();

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "ledger.sqlite").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO desk_schema (version) VALUES (99)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_FALSE(desk::OpenLedger(dir / "ledger.sqlite", why));
    EXPECT_NE(why.find("newer"), std::string::npos) << why;
}

TEST(DeskSettingsFromVenue, DefaultsAndChecks) {
    const std::string base = R"("venueAddress": "https://nightsky.example/hunt", "contestUrl": "https://nightsky.example/c",
        "bigContest": {"unlock": {"month": 11, "day": 30}, "lock": {"month": 12, "day": 31}},
        "constellationFoundNeeded": 20, "noContest": false, "rewardThresholds": [4, 8, 12, 16, 20],
        "snowflakeCooldownSeconds": 1800)";
    const desk::DeskSettings defaults = desk::ParseDeskSettings("{" + base + "}", "venue.json");
    EXPECT_EQ(defaults.freshSeconds, 120);
    EXPECT_EQ(defaults.clockToleranceSeconds, 300);
    EXPECT_FALSE(defaults.onePerCooldown);
    EXPECT_EQ(defaults.cooldownSeconds, 1800);
    const desk::DeskSettings set = desk::ParseDeskSettings(
        "{" + base + R"(, "deskFreshSeconds": 60, "deskClockToleranceSeconds": 0, "deskOnePerCooldown": true})",
        "venue.json");
    EXPECT_EQ(set.freshSeconds, 60);
    EXPECT_EQ(set.clockToleranceSeconds, 0);
    EXPECT_TRUE(set.onePerCooldown);
    for (const char* bad : {R"("deskFreshSeconds": 0)", R"("deskFreshSeconds": "120")", R"("deskFreshSeconds": 1.5)",
                            R"("deskClockToleranceSeconds": -1)", R"("deskOnePerCooldown": 1)"})
        EXPECT_THROW(desk::ParseDeskSettings("{" + base + ", " + bad + "}", "venue.json"), std::runtime_error) << bad;
}

TEST(LedgerAddress, PasswordsNeverShow) {
    EXPECT_EQ(desk::RedactAddress("postgresql://desk:s3cret@db.example:5432/venue"),
              "postgresql://desk:***@db.example:5432/venue");
    EXPECT_EQ(desk::RedactAddress("postgresql://db.example/venue?user=desk&password=s3cret&sslmode=require"),
              "postgresql://db.example/venue?user=desk&password=***&sslmode=require");
    EXPECT_EQ(desk::RedactAddress("host=db.example password=s3cret dbname=venue"), "host=db.example password=*** dbname=venue");
    EXPECT_EQ(desk::RedactAddress("host=db.example password='s3 cr\\'et' dbname=venue"),
              "host=db.example password=*** dbname=venue");
    EXPECT_EQ(desk::RedactAddress("postgresql://desk:p@ss@db.example/venue"), "postgresql://desk:***@db.example/venue");
    EXPECT_EQ(desk::RedactAddress("postgresql://db.example/venue?user=a@b"), "postgresql://db.example/venue?user=a@b");
    EXPECT_EQ(desk::RedactAddress("/var/lib/skyhunt/ledger.sqlite"), "/var/lib/skyhunt/ledger.sqlite");
    std::string why;
    EXPECT_FALSE(desk::OpenLedger("postgresql://desk:s3cret@127.0.0.1:1/venue", why));
    EXPECT_EQ(why.find("s3cret"), std::string::npos) << why;
}

}  // namespace
