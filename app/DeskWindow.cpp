// skyhunt desk: the welcome desk's window. The camera's picture on top; every
// code in view is read, and each new one is judged once and its verdict shown
// large below, with a sound: accepted (the constellation's picture, its name,
// the code's age) or refused (why). Backspace undoes the last redemption.
//
// The start-up is kept to what the desk needs (window or headless, pictures,
// audio, camera, script), in this file only.
#include <algorithm>
#include <chrono>
#include <deque>
#include <future>
#include <iostream>
#include <map>
#include <thread>

#include "app/DeskSetup.h"
#include "app/Session.h"
#include "engine/backend/Backends.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/media/DeviceCamera.h"
#include "engine/media/MediaSystems.h"
#include "engine/media/QrReader.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/World.h"

namespace app {
namespace {

namespace desk = game::desk;

// A code that stays in view, or leaves it for a moment (a hand, a reflection),
// is judged once: again only after this long out of view.
constexpr double HOLD_SECONDS = 5.0;
// A verdict stays this long, then the desk waits for the next code.
constexpr double VERDICT_SECONDS = 15.0;
// An unavailable ledger is tried again at most this often.
constexpr double LEDGER_RETRY_SECONDS = 5.0;
constexpr std::size_t HISTORY_LINES = 4;
// The verdict's words inside its panel, below the constellation's picture.
constexpr float HEADLINE_Y = 380;
constexpr float DETAIL_Y = 570;
constexpr eng::Key UNDO_KEY = eng::Key::Backspace;

// The desk's sounds, made like the game's (content/audio/README.md's format):
// a bright rising arpeggio, a low falling buzz, a single soft note.
constexpr const char* ACCEPTED_CLIP = "desk_accepted";
constexpr const char* REFUSED_CLIP = "desk_refused";
constexpr const char* UNDONE_CLIP = "desk_undone";
constexpr const char* ACCEPTED_SOUND =
    R"({"length": 0.9, "peak": -4, "voices": [{"partials": [[1, 1], [2, 0.35], [3, 0.1]],
        "notes": ["C5", "E5", "G5", "C6"], "arpeggio": 0.09, "length": 0.3, "attack": 0.004, "decay": 0.2,
        "sustain": 0.5, "release": 0.3, "gain": 0.6}]})";
constexpr const char* REFUSED_SOUND =
    R"({"length": 0.8, "peak": -10, "voices": [{"wave": "square", "notes": ["A3", "E3"], "arpeggio": 0.28,
        "length": 0.22, "attack": 0.01, "decay": 0.05, "sustain": 0.8, "release": 0.08, "gain": 0.5,
        "lowpass": 1400}]})";
constexpr const char* UNDONE_SOUND =
    R"({"length": 0.5, "peak": -8, "voices": [{"wave": "triangle", "notes": ["G4"], "length": 0.15,
        "attack": 0.005, "release": 0.3, "gain": 0.5}]})";

const eng::Color WAITING_COLOUR{0.16f, 0.2f, 0.3f, 1.0f};
const eng::Color ACCEPTED_COLOUR{0.08f, 0.46f, 0.2f, 1.0f};
const eng::Color REFUSED_COLOUR{0.62f, 0.1f, 0.1f, 1.0f};
const eng::Color UNDONE_COLOUR{0.3f, 0.3f, 0.55f, 1.0f};

// A child of aParent placed from the top centre, in canvas units.
eng::SceneObject* Place(eng::World& aWorld, const char* aName, eng::SceneObject* aParent, float aY, float aWidth,
                        float aHeight) {
    eng::SceneObject* object = aWorld.CreateObject(aName, aParent);
    auto* rect = object->AddComponent<eng::RectTransform>();
    rect->m_AnchorMin = rect->m_AnchorMax = {0.5f, 0.0f};
    rect->m_Pivot = {0.5f, 0.0f};
    rect->m_AnchoredPosition = {0, aY};
    rect->m_SizeDelta = {aWidth, aHeight};
    return object;
}

eng::Text* Label(eng::World& aWorld, const char* aName, eng::SceneObject* aParent, float aY, float aWidth,
                 float aHeight, float aFontSize) {
    auto* label = Place(aWorld, aName, aParent, aY, aWidth, aHeight)->AddComponent<eng::Text>();
    label->SetFontSize(aFontSize);
    label->SetColor(eng::Color::White());
    return label;
}

// The desk's screen: reads the camera, judges, shows, plays, undoes.
class DeskScreen final : public eng::Component {
public:
    void Bind(DeskSetup& aSetup, std::string aLedgerAddress, bool aReadInFrame) {
        mSetup = &aSetup;
        mLedgerAddress = std::move(aLedgerAddress);
        mReadInFrame = aReadInFrame;
        if (mSetup->ledger) mDesk.emplace(*mSetup->ledger, mSetup->settings, mSetup->name);
        Build();
    }

    // For scripts: the last verdict's words ("accepted", "refused REASON", "undone", "nothing-to-undo").
    const std::string& LastOutcome() const { return mLastOutcome; }
    int Judged() const { return mJudged; }

    void OnStart() override {
        if (auto* camera = GetWorld().TryGet<eng::DeviceCamera>()) camera->Play();
        ShowWaiting();
    }

    void OnUpdate() override {
        if (GetWorld().GetInput().GetKeyDown(UNDO_KEY)) Undo();
        ReadCamera();
        FitCamera();
        if (mShownSince >= 0 && Now() - mShownSince > VERDICT_SECONDS) ShowWaiting();
    }

    void OnDestroy() override {
        if (mReading.valid()) mReading.wait();
    }

private:
    double Now() const { return GetWorld().GetTime().unscaledTime; }
    const eng::Localization& Texts() const { return *mSetup->texts; }

    void Build() {
        eng::World& world = GetWorld();
        eng::SceneObject& root = GetObject();
        root.AddComponent<eng::Canvas>();
        auto* background = world.CreateObject("Background", &root);
        background->AddComponent<eng::RectTransform>()->SetFill();
        background->AddComponent<eng::Image>()->SetColor(eng::Color{0.05f, 0.06f, 0.09f, 1.0f});

        Label(world, "Title", &root, 24, 1000, 70, 40)->SetText(mSetup->name + "  ·  " + mSetup->ledgerWhere);
        mCameraBox = Place(world, "CameraBox", &root, 110, 1000, 780);
        mCameraBox->AddComponent<eng::Image>()->SetColor(eng::Color{0.0f, 0.0f, 0.0f, 1.0f});
        eng::SceneObject* feed = world.CreateObject("Camera", mCameraBox);
        feed->AddComponent<eng::RectTransform>()->SetFill();
        mFeed = feed->AddComponent<eng::Image>();
        mFeed->SetAlpha(0.0f);  // nothing until the camera delivers

        eng::SceneObject* panel = Place(world, "Verdict", &root, 920, 1040, 800);
        mPanel = panel->AddComponent<eng::Image>();
        mPicture = Place(world, "Picture", panel, 30, 340, 340)->AddComponent<eng::Image>();
        mHeadline = Label(world, "Headline", panel, HEADLINE_Y, 1000, 180, 84);
        mDetail = Label(world, "Detail", panel, DETAIL_Y, 980, 210, 52);
        mHistory = Label(world, "History", &root, 1735, 1000, 140, 32);
        mHistory->m_Alignment = eng::TextAlignment::TopLeft;
        eng::Text* hint = Label(world, "Hint", &root, 1878, 1000, 40, 30);
        hint->SetColor(eng::Color{0.7f, 0.75f, 0.85f, 1.0f});
        hint->SetText(Texts().Translate("Localization/desk_undoKey"));

        auto& audio = world.Get<eng::AudioEngine>();
        for (const auto& [name, description] : {std::pair{ACCEPTED_CLIP, ACCEPTED_SOUND}, {REFUSED_CLIP, REFUSED_SOUND},
                                                {UNDONE_CLIP, UNDONE_SOUND}}) {
            std::string why;
            if (auto clip = eng::SynthesizeClip(name, description, why))
                audio.AddClip(std::move(clip));
            else
                eng::Log::Error(std::string("desk sound ") + name + ": " + why);
        }
        root.AddComponent<eng::AudioListener>();
        mSound = root.AddComponent<eng::AudioSource>();
    }

    void Play(const char* aClip) {
        mSound->Stop();
        mSound->SetClip(GetWorld().Get<eng::AudioEngine>().GetClip(aClip));
        mSound->Play();
    }

    void Show(const eng::Color& aColour, const std::string& aHeadline, const std::string& aDetail,
              const std::string& aSprite) {
        mPanel->SetColor(aColour);
        mHeadline->SetText(aHeadline);
        mDetail->SetText(aDetail);
        mPicture->SetSprite(aSprite);
        mPicture->GetObject().SetActive(!aSprite.empty());
        // Without a picture the words move up to the panel's middle.
        const float shift = aSprite.empty() ? -200.0f : 0.0f;
        mHeadline->GetObject().GetComponent<eng::RectTransform>()->SetAnchoredY(HEADLINE_Y + shift);
        mDetail->GetObject().GetComponent<eng::RectTransform>()->SetAnchoredY(DETAIL_Y + shift);
        mShownSince = Now();
    }

    void ShowWaiting() {
        Show(WAITING_COLOUR, Texts().Translate("Localization/desk_waiting"), "", "");
        mShownSince = -1;
    }

    void Remember(const std::string& aLine) {
        mHistoryLines.push_front(desk::FormatLocalTime(GetWorld().GetClock().Now()).substr(11) + "  " + aLine);
        if (mHistoryLines.size() > HISTORY_LINES) mHistoryLines.pop_back();
        std::string text;
        for (const std::string& line : mHistoryLines) text += line + "\n";
        mHistory->SetText(text);
    }

    // The camera's picture fitted whole into its box.
    void FitCamera() {
        auto* camera = GetWorld().TryGet<eng::DeviceCamera>();
        if (!camera || camera->Width() <= 0 || camera->Height() <= 0) return;
        if (!mFeed->MainTexture()) mFeed->SetMainTexture(camera->GetTexture());
        mFeed->SetAlpha(1.0f);
        const eng::Rect box = eng::RectTransform::RectOf(*mCameraBox);
        const float scale = std::min(box.width / static_cast<float>(camera->Width()),
                                     box.height / static_cast<float>(camera->Height()));
        auto* rect = mFeed->GetObject().GetComponent<eng::RectTransform>();
        rect->m_AnchorMin = rect->m_AnchorMax = rect->m_Pivot = {0.5f, 0.5f};
        rect->m_SizeDelta = {static_cast<float>(camera->Width()) * scale, static_cast<float>(camera->Height()) * scale};
    }

    // Each new picture is read whole (every code in it); a window reads on a
    // worker thread so the frame never waits, headless in the frame.
    void ReadCamera() {
        auto* camera = GetWorld().TryGet<eng::DeviceCamera>();
        if (mReading.valid()) {
            if (mReading.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
            Seen(mReading.get());
        }
        if (!camera || camera->Width() <= 0 || camera->PictureVersion() == mReadVersion) return;
        mReadVersion = camera->PictureVersion();
        eng::Bitmap picture = camera->Picture();
        if (mReadInFrame) {
            Seen(eng::ReadQrCodes(picture));
            return;
        }
        mReading = std::async(std::launch::async, [picture = std::move(picture)] { return eng::ReadQrCodes(picture); });
    }

    void Seen(const std::vector<eng::QrFound>& aFound) {
        const double now = Now();
        for (const eng::QrFound& found : aFound) {
            const auto last = mLastSeen.find(found.text);
            const bool judge = last == mLastSeen.end() || now - last->second > HOLD_SECONDS;
            mLastSeen[found.text] = now;
            if (judge) Judge(found.text);
        }
        for (auto it = mLastSeen.begin(); it != mLastSeen.end();)
            it = now - it->second > HOLD_SECONDS ? mLastSeen.erase(it) : std::next(it);
    }

    // The ledger, opened again when it could not be at start (a server not up yet).
    void RetryLedger() {
        if (mDesk || Now() - mLastLedgerTry < LEDGER_RETRY_SECONDS) return;
        mLastLedgerTry = Now();
        mSetup->ledger = desk::OpenLedger(mLedgerAddress, mSetup->ledgerError);
        if (mSetup->ledger) mDesk.emplace(*mSetup->ledger, mSetup->settings, mSetup->name);
    }

    void Judge(const std::string& aText) {
        ++mJudged;
        RetryLedger();
        const eng::Ticks now = GetWorld().GetClock().Now();
        desk::Verdict verdict;
        if (mDesk) {
            verdict = mDesk->Check(aText, now);
        } else {
            verdict.text = aText;
            verdict.judgedAt = now;
            verdict.reason = desk::ERefusal::NotRecorded;
            verdict.why = mSetup->ledgerError;
        }
        const desk::VerdictTexts words = desk::DescribeVerdict(verdict, Texts());
        if (!verdict.why.empty()) eng::Log::Error("desk: the ledger " + mSetup->ledgerWhere + ": " + verdict.why);
        const std::string name = verdict.code ? desk::ConstellationTitle(verdict.code->constellation, Texts()) : "";
        if (verdict.accepted) {
            Show(ACCEPTED_COLOUR, words.headline, words.detail,
                 "data/figures/" + std::string(game::ToString(verdict.code->constellation)) + "#found");
            Play(ACCEPTED_CLIP);
            mLastOutcome = "accepted";
            Remember(name + "  +");
        } else {
            // A code of the hunt shows its constellation's outline, so the staff see which one it was.
            Show(REFUSED_COLOUR, words.headline, words.detail,
                 verdict.code ? "data/figures/" + std::string(game::ToString(verdict.code->constellation)) + "#hidden"
                              : "");
            Play(REFUSED_CLIP);
            mLastOutcome = "refused " + std::string(desk::ReasonKey(verdict.reason));
            Remember((name.empty() ? std::string("?") : name) + "  -  " + std::string(desk::ReasonKey(verdict.reason)));
        }
    }

    void Undo() {
        if (!mDesk) return;
        const desk::UndoResult result = mDesk->UndoLast(GetWorld().GetClock().Now());
        const bool undone = result.kind == desk::UndoResult::EKind::Undone;
        Show(undone ? UNDONE_COLOUR : REFUSED_COLOUR, desk::DescribeUndo(result, Texts()), "", "");
        Play(undone ? UNDONE_CLIP : REFUSED_CLIP);
        if (undone) {
            mLastOutcome = "undone";
            const auto code = desk::ParseSnowflakeCode(result.code).code;
            Remember((code ? desk::ConstellationTitle(code->constellation, Texts()) : result.code) + "  undone");
        } else {
            mLastOutcome = result.kind == desk::UndoResult::EKind::NotRecorded ? "undo not-recorded" : "nothing-to-undo";
            if (!result.why.empty()) eng::Log::Error("desk: the ledger " + mSetup->ledgerWhere + ": " + result.why);
        }
    }

    DeskSetup* mSetup = nullptr;
    std::string mLedgerAddress;
    std::optional<desk::Desk> mDesk;
    bool mReadInFrame = false;
    std::future<std::vector<eng::QrFound>> mReading;
    std::uint64_t mReadVersion = 0;
    std::map<std::string, double> mLastSeen;
    std::deque<std::string> mHistoryLines;
    double mShownSince = -1;
    double mLastLedgerTry = 0;
    std::string mLastOutcome;
    int mJudged = 0;
    eng::SceneObject* mCameraBox = nullptr;
    eng::Image* mFeed = nullptr;
    eng::Image* mPanel = nullptr;
    eng::Image* mPicture = nullptr;
    eng::Text* mHeadline = nullptr;
    eng::Text* mDetail = nullptr;
    eng::Text* mHistory = nullptr;
    eng::AudioSource* mSound = nullptr;
};

// undo (the undo key, pressed and released) and expect desk WORDS (the last
// verdict reads WORDS, waiting up to two seconds for it).
void AddDeskScriptCommands(eng::ScriptRunner& aRunner, eng::World& aWorld, DeskScreen& aScreen) {
    aRunner.AddCommand("undo", 0, 0, "undo", [&aWorld](const eng::ScriptCommand&) {
        aWorld.GetInput().QueueKeyTap(UNDO_KEY);
        return eng::ScriptStep::Done();
    });
    aRunner.AddCommand("expect desk", 1, -1, "expect desk accepted|refused REASON|undone|nothing-to-undo",
                       [&aWorld, &aScreen](const eng::ScriptCommand& aCommand) {
                           const std::string wanted = aCommand.rest;
                           const double until = aWorld.GetTime().unscaledTime + 2.0;
                           return eng::ScriptStep::Wait([&aWorld, &aScreen, wanted, until] {
                               if (aScreen.LastOutcome() == wanted) return eng::ScriptStep::Done();
                               if (aWorld.GetTime().unscaledTime > until)
                                   return eng::ScriptStep::Fail("the desk's last verdict is '" + aScreen.LastOutcome() +
                                                                "', not '" + wanted + "'");
                               return eng::ScriptStep::Wait({});
                           });
                       });
}

}  // namespace

int RunDeskWindow(const DeskOptions& aOptions) {
    int status = 0;
    auto setup = PrepareDesk(aOptions, status);
    if (!setup) return status;
    const auto start = DeskClockStart(aOptions);
    if (!start) return 2;
    if (!setup->ledger)
        std::cerr << "error: the ledger " << setup->ledgerWhere << " cannot be opened: " << setup->ledgerError
                  << "\nEvery code is refused as not recorded until it can be.\n";

    // The platform, as for play: the desktop window, or headless.
    const std::string name = aOptions.headless ? "headless" : "window";
    const eng::BackendEntry* entry = eng::FindBackend(name);
    if (!entry) {
        std::cerr << "error: this build has no backend " << name << "\n";
        return 2;
    }
    eng::BackendSettings settings;
    settings.title = "skyhunt desk: " + setup->name;
    settings.paced = aOptions.frames == 0 && aOptions.script.empty();
    settings.audioOut = aOptions.audioOut;
    std::string why;
    std::unique_ptr<eng::Backend> backend = entry->open(settings, why);
    if (!backend) {
        std::cerr << "error: cannot open the desk window: " << why
                  << "\nUse `skyhunt desk check` to judge codes without a window.\n";
        return 1;
    }

    // The desk's own start-up on the game's: its content and pictures, no
    // scene and no save of the game's, its screen and script commands.
    const std::string ledgerAddress = aOptions.ledger.empty() ? DefaultLedger(aOptions.dataDir) : aOptions.ledger;
    SessionOptions options;
    options.contentDir = aOptions.contentDir;
    options.startScene.clear();
    options.gameSave = false;
    options.script = aOptions.script;
    options.lang = aOptions.lang;
    options.camera = aOptions.camera;
    options.screenshotDir = aOptions.screenshotDir;
    options.frames = aOptions.frames;
    const bool virtualTime = backend->IsVirtualTime();
    options.beforeStart = [&](eng::World& aWorld, eng::ScriptRunner* aRunner) {
        aWorld.GetClock().Set(*start);  // runs on with the frames from there
        auto* screen = aWorld.CreateObject("Desk")->AddComponent<DeskScreen>();
        screen->Bind(*setup, ledgerAddress, virtualTime);
        if (aRunner) AddDeskScriptCommands(*aRunner, aWorld, *screen);
    };
    status = 0;
    std::unique_ptr<Session> session = Session::Start(*backend, options, status);
    if (!session) return status;

    return session->RunToEnd();
}

}  // namespace app
