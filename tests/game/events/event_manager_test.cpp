/*
 * Tests the event bus: registering, removing and calling listeners, queued dispatches, argument
 * checks, failures in callbacks, debug texts and the trace. Probe methods append their receiver's
 * name and the call to gCalls, so a test reads both the order and the arguments from one list.
 * Dispatch calls listeners at once, while DispatchAsync keeps the call for the bus's turn in
 * World::Frame. Changes made while an event is being dispatched are the delicate part: removals
 * wait until the dispatch ends, added callbacks wait for the next one, and an event left without
 * callbacks is dropped from the map at the end of the frame.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/world/World.h"
#include "engine/log/Trace.h"
#include "game/events/EventManager.h"
#include "tests/game/LogCapture.h"

namespace {

using eng::LogLevel;
using game::EGlobalEvent;
using game::EventArgs;
using game::EventManager;
using gametest::LogCapture;

// One list for all receivers, so that the order of calls across several of them can be compared.
std::vector<std::string> gCalls;

struct SaveRecord {  // a record with its own trace form
    int version = 2;
    // The trace uses this text as it is, so it has to be valid JSON by itself.
    std::string EventTraceJson() const { return "{\"version\": " + std::to_string(version) + "}"; }
};
struct StationRecord {};  // a record that shows as its type name

// A component receiver; each method notes its call in gCalls.
class Probe : public eng::Component {
public:
    void On0() { Note("On0"); }
    void OnInt(int a) { Note("OnInt " + std::to_string(a)); }
    void OnBoolFloat(bool a, float b) { Note("OnBoolFloat " + std::to_string(a) + " " + std::to_string(b)); }
    void OnText3(const std::string& a, int b, bool c) {
        Note("OnText3 " + a + " " + std::to_string(b) + " " + std::to_string(c));
    }
    // Adds the numbers and appends the text, so one short note shows that all four arguments
    // arrived: 1, 2, 3 and "x" give "6x".
    void On4(int a, int b, int c, std::string d) { Note("On4 " + std::to_string(a + b + c) + d); }
    // Notes -1 for a null record, so that a null argument cannot be mistaken for a real version.
    void OnSave(SaveRecord* a) { Note("OnSave " + std::to_string(a ? a->version : -1)); }
    void OnStation(const StationRecord* a) { Note(a ? "OnStation" : "OnStation null"); }
    void OnProbe(Probe* a) { Note(a ? "OnProbe " + a->GetName() : "OnProbe null"); }
    // Writes to the list directly because Note is not const and cannot be called from here.
    void OnConst() const { gCalls.push_back(GetName() + ".OnConst"); }
    void OnBool(bool a) { Note("OnBool " + std::to_string(a)); }

    // Behaviour set by a test, run by OnAct.
    std::function<void()> act;
    // The note is made before the behaviour runs, so "OnAct" stands ahead of whatever the
    // behaviour sets off.
    void OnAct() {
        Note("OnAct");
        if (act) act();
    }

private:
    void Note(const std::string& aCall) { gCalls.push_back(GetName() + "." + aCall); }
};

// A receiver that is no engine object.
struct PlainReceiver {
    int calls = 0;
    void OnLoadingEnded() { ++calls; }
};

// An engine object that is no component, so that a test can make a new one
// exactly where a dead one was.
class Spot final : public eng::Object {
public:
    explicit Spot(std::string aName) : mName(std::move(aName)) {}
    void On0() { gCalls.push_back(mName + ".On0"); }

private:
    std::string mName;
};

class EventManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        gCalls.clear();
        // The world owns the bus, and each test gets a new world, so no listener carries over from
        // one test to the next.
        events = world.CreateObject("EventManager")->AddComponent<EventManager>();
    }
    Probe* MakeProbe(const std::string& aName) { return world.CreateObject(aName)->AddComponent<Probe>(); }
    std::vector<std::string> Take() { return std::exchange(gCalls, {}); }

    eng::World world;
    EventManager* events = nullptr;
    LogCapture log;
};

// The two events used throughout: E passes no arguments and F passes one bool.
constexpr EGlobalEvent E = EGlobalEvent::OnLoadingEnded;
constexpr EGlobalEvent F = EGlobalEvent::OnGamePaused;

TEST_F(EventManagerTest, TypedCallbacksOfZeroToFourParametersRunInRegistrationOrder) {
    Probe* a = MakeProbe("A");
    Probe* b = MakeProbe("B");
    PlainReceiver plain;
    // B registers before A although it was created after it, which separates the order of
    // registration from the order of creation.
    events->AddListener(E, b, &Probe::On0);
    events->AddListener(E, a, &Probe::On0);
    events->AddListener(E, a, &Probe::OnConst);
    events->AddListener(E, &plain, &PlainReceiver::OnLoadingEnded);
    events->Dispatch(E);
    EXPECT_EQ(Take(), (std::vector<std::string>{"B.On0", "A.On0", "A.OnConst"}));
    EXPECT_EQ(plain.calls, 1);

    SaveRecord save;
    const StationRecord station;
    // Each row has its own event and a function that registers the matching listener. The loop
    // registers just before it dispatches, so one call per row is expected.
    const struct {
        EGlobalEvent event;
        EventArgs args;
        std::function<void()> listen;
        std::string call;
    } cases[] = {
        {EGlobalEvent::ShowReward, {3}, [&] { events->AddListener(EGlobalEvent::ShowReward, a, &Probe::OnInt); },
         "A.OnInt 3"},
        {EGlobalEvent::OnConstellationFoundWithParam, {true, 0.5f},
         [&] { events->AddListener(EGlobalEvent::OnConstellationFoundWithParam, a, &Probe::OnBoolFloat); },
         "A.OnBoolFloat 1 0.500000"},
        {EGlobalEvent::OnAllConstellationFound, {"done", 7, false},
         [&] { events->AddListener(EGlobalEvent::OnAllConstellationFound, a, &Probe::OnText3); },
         "A.OnText3 done 7 0"},
        {EGlobalEvent::OnBLEReady, {1, 2, 3, std::string("x")},
         [&] { events->AddListener(EGlobalEvent::OnBLEReady, a, &Probe::On4); }, "A.On4 6x"},
        {EGlobalEvent::OnSaveGameLoad, {&save}, [&] { events->AddListener(EGlobalEvent::OnSaveGameLoad, a, &Probe::OnSave); },
         "A.OnSave 2"},
        // A const record, and a non-const one, both reach a const parameter.
        {EGlobalEvent::OnSkyStationCreated, {&station},
         [&] { events->AddListener(EGlobalEvent::OnSkyStationCreated, a, &Probe::OnStation); }, "A.OnStation"},
        // A component as a record, read through its class.
        {EGlobalEvent::OnConstellationSpawned, {b},
         [&] { events->AddListener(EGlobalEvent::OnConstellationSpawned, a, &Probe::OnProbe); }, "A.OnProbe B"},
    };
    for (const auto& c : cases) {
        c.listen();
        events->Dispatch(c.event, c.args);
        EXPECT_EQ(Take(), std::vector<std::string>{c.call}) << game::EGlobalEventName(c.event);
    }
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(EventManagerTest, TheCompileTimeFormCallsTheSameAndIsNamedByItsMethod) {
    Probe* a = MakeProbe("A");
    events->AddListener<&Probe::OnBoolFloat>(EGlobalEvent::OnConstellationFoundWithParam, a);
    // OnConst takes no parameters while the event carries two. Registering it is accepted; the
    // mismatch is found at the dispatch, where it costs only this listener its call.
    events->AddListener<&Probe::OnConst>(EGlobalEvent::OnConstellationFoundWithParam, a);  // wrong count: reported
    events->Dispatch(EGlobalEvent::OnConstellationFoundWithParam, {false, 2.0f});
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.OnBoolFloat 0 2.000000"}));
    const std::string mismatch = log.Find(LogLevel::Error, "do not match");
    // Searching backwards from position 0 can match only at the start of the text, so this checks
    // for a prefix.
    EXPECT_EQ(mismatch.rfind("The arguments (bool, float) of OnConstellationFoundWithParam do not match the "
                             "parameters of A (Probe) => ",
                             0),
              0u)
        << mismatch;
    EXPECT_TRUE(mismatch.ends_with("::Probe::OnConst")) << mismatch;  // the namespace reads as the compiler spells it
    // Either form removes what the other added.
    events->RemoveListener(EGlobalEvent::OnConstellationFoundWithParam, a, &Probe::OnBoolFloat);
    events->RemoveListener<&Probe::OnConst>(EGlobalEvent::OnConstellationFoundWithParam, a);
    // The event is still in the map with a count of 0, because emptied events are dropped only at
    // the end of a frame; at() would throw otherwise.
    EXPECT_EQ(events->Events().at(EGlobalEvent::OnConstellationFoundWithParam)->Count(), 0);
    events->AddListener(E, a, &Probe::On0);
    events->RemoveListener<&Probe::On0>(E, a);
    EXPECT_EQ(events->Events().at(E)->Count(), 0);
}

TEST_F(EventManagerTest, AddedTwiceIsCalledTwiceAndRemovalMatchesReceiverAndMethod) {
    Probe* a = MakeProbe("A");
    Probe* b = MakeProbe("B");
    events->AddListener(E, a, &Probe::On0);
    events->AddListener(E, b, &Probe::On0);
    events->AddListener(E, a, &Probe::On0);
    events->RemoveListener(E, a, &Probe::OnConst);  // same receiver, other method: nothing
    events->Dispatch(E);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.On0", "B.On0", "A.On0"}));

    // The list is A, B, A. Taking out the first match leaves B, A, so the order of the remaining
    // calls changes too.
    events->RemoveListener(E, a, &Probe::On0);  // the first registration only
    events->Dispatch(E);
    EXPECT_EQ(Take(), (std::vector<std::string>{"B.On0", "A.On0"}));
    events->RemoveListener(EGlobalEvent::OnBLEReady, a, &Probe::On0);  // an event not in the map is ignored
    EXPECT_EQ(events->Events().at(E)->Count(), 2);
}

TEST_F(EventManagerTest, ANewReceiverWhereADeadOneWasRemovesOnlyItsOwnRegistration) {
    // Raw storage, aligned for Spot, lets the test build a second object at exactly the address of
    // the first.
    alignas(Spot) unsigned char storage[sizeof(Spot)];
    Spot* dead = new (storage) Spot("Dead");
    events->AddListener(E, dead, &Spot::On0);
    dead->~Spot();  // gone without removing its callback
    Spot* fresh = new (storage) Spot("Fresh");
    ASSERT_EQ(static_cast<void*>(fresh), static_cast<void*>(dead));
    // Two entries now hold the same address and the same method. If removal compared only those,
    // it would take out the dead object's entry, which comes first, and Fresh would still be
    // called by the dispatch.
    events->AddListener<&Spot::On0>(E, fresh);
    events->RemoveListener(E, fresh, &Spot::On0);
    events->Dispatch(E);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(events->Events().at(E)->Count(), 0);  // the dead entry went at the dispatch
    // Objects built in place are not destroyed by the storage, so the destructor has to be called
    // by hand.
    fresh->~Spot();
}

// The table of EGlobalEvent.h decides, when compiled, what a dispatch passes
// and what a listener bound with its event takes.
static_assert(game::EVENT_ARGS_FIT<F, bool>);
// F carries exactly one bool: an int is not converted, and leaving the argument out is refused as
// well. E carries nothing, so any argument is one too many.
static_assert(!game::EVENT_ARGS_FIT<F, int>);
static_assert(!game::EVENT_ARGS_FIT<F>);
static_assert(!game::EVENT_ARGS_FIT<E, bool>);
// Text may be passed as a literal and a record as nullptr, but a const save cannot go to an event
// whose listeners may receive it as non-const.
static_assert(game::EVENT_ARGS_FIT<EGlobalEvent::OnAllConstellationFound, const char*>);
static_assert(game::EVENT_ARGS_FIT<EGlobalEvent::OnSkyStationCreated, std::nullptr_t>);
static_assert(!game::EVENT_ARGS_FIT<EGlobalEvent::OnSaveGameLoad, const game::UserSave*>);
static_assert(game::EVENT_LISTENER_FITS<F, bool>);
static_assert(!game::EVENT_LISTENER_FITS<F, int>);
// A listener may take text by const reference even though the dispatch can pass a plain literal.
static_assert(game::EVENT_LISTENER_FITS<EGlobalEvent::OnAllConstellationFound, const std::string&>);

TEST_F(EventManagerTest, TheFormsWithTheEventCompiledInReachTheSameListeners) {
    Probe* a = MakeProbe("A");
    // The same method is registered once through each form. That makes two entries, and removing
    // through the first form leaves one, which the queued dispatch then calls once.
    events->AddListener<F, &Probe::OnBool>(a);
    events->AddListener(F, a, &Probe::OnBool);
    events->Dispatch<F>(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.OnBool 1", "A.OnBool 1"}));
    events->RemoveListener<F, &Probe::OnBool>(a);
    events->DispatchAsync<F>(false);
    // A queued dispatch needs the bus's frame; without this the list would still be empty.
    world.Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.OnBool 0"}));
}

TEST_F(EventManagerTest, RemovalsDuringADispatchWaitForItsEnd) {
    Probe* first = MakeProbe("First");
    Probe* second = MakeProbe("Second");
    Probe* third = MakeProbe("Third");
    events->AddListener(E, first, &Probe::OnAct);
    events->AddListener(E, second, &Probe::On0);
    events->AddListener(E, third, &Probe::On0);
    // Removes the running callback and one that is still to come. Neither leaves the list during
    // the dispatch, so Third is still called this time and only Second remains for the next.
    first->act = [&] {
        events->RemoveListener(E, first, &Probe::OnAct);   // itself
        events->RemoveListener(E, third, &Probe::On0);     // a later one
        EXPECT_EQ(events->Events().at(E)->Count(), 3);     // still listed until the dispatch ends
    };
    events->Dispatch(E);
    EXPECT_EQ(Take(), (std::vector<std::string>{"First.OnAct", "Second.On0", "Third.On0"}));
    EXPECT_EQ(events->Events().at(E)->Count(), 1);
    events->Dispatch(E);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Second.On0"}));
}

TEST_F(EventManagerTest, ACallbackAddedDuringADispatchIsFirstCalledByTheNext) {
    Probe* a = MakeProbe("A");
    Probe* b = MakeProbe("B");
    events->AddListener(E, a, &Probe::OnAct);
    a->act = [&] {
        events->AddListener(E, b, &Probe::On0);
        // Cleared so that the second dispatch does not register B once more.
        a->act = nullptr;
    };
    events->Dispatch(E);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.OnAct"}));
    events->Dispatch(E);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.OnAct", "B.On0"}));
}

TEST_F(EventManagerTest, ANestedDispatchOfTheSameEventIsRefusedAndOtherEventsGoThrough) {
    Probe* a = MakeProbe("A");
    events->AddListener(E, a, &Probe::OnAct);
    events->AddListener(F, a, &Probe::OnBool);
    a->act = [&] {
        // E is already being dispatched, so this call is refused with an error and no listener of
        // E runs again. F is another event and is passed on at once, inside the dispatch of E.
        events->Dispatch(E);
        events->Dispatch(F, {true});
    };
    events->Dispatch(E);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.OnAct", "A.OnBool 1"}));
    const std::string error = log.Find(LogLevel::Error, "Nested Dispatch");
    EXPECT_EQ(error.rfind("Nested Dispatch of the same event is ignored at {Listener :: A (Probe) => void "
                          "((anonymous namespace)::Probe::*)()} CallStack: ",
                          0),
              0u)
        << error;
    // The refused call must not disturb the mark of the outer dispatch, which has to be cleared
    // once that dispatch ends; if it stayed set, E could never be sent again.
    EXPECT_FALSE(events->Events().at(E)->IsInsideDispatch());
    events->Dispatch(E);  // still usable
    // Two calls, OnAct and OnBool: the behaviour is still set, so E is refused from inside and F
    // goes through, as before.
    EXPECT_EQ(Take().size(), 2u);
}

TEST_F(EventManagerTest, ADestroyedReceiverIsSkippedAndItsEventDroppedAtTheEndOfTheFrame) {
    Probe* gone = MakeProbe("Gone");
    events->AddListener(E, gone, &Probe::On0);
    // The receiver goes without removing its callback. The entry survives that frame, the next
    // dispatch finds the receiver dead and takes the entry out, and the frame after it drops the
    // empty event.
    world.Destroy(&gone->GetObject());
    world.Frame();
    events->Dispatch(E);
    EXPECT_TRUE(Take().empty());
    ASSERT_EQ(events->Events().count(E), 1u);
    EXPECT_EQ(events->Events().at(E)->Count(), 0);
    world.Frame();
    EXPECT_EQ(events->Events().count(E), 0u);
    events->Dispatch(E);  // nobody listens: nothing, and nothing reported
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(EventManagerTest, RemovingTheLastCallbackAndAddingOneBeforeTheFrameKeepsTheEvent) {
    Probe* a = MakeProbe("A");
    Probe* b = MakeProbe("B");
    events->AddListener(E, a, &Probe::On0);
    // This leaves the event empty and due to be dropped. The listener added next must be seen when
    // the frame ends, or B would be lost with the event.
    events->RemoveListener(E, a, &Probe::On0);
    events->AddListener(E, b, &Probe::On0);
    world.Frame();
    ASSERT_EQ(events->Events().count(E), 1u);
    events->Dispatch(E);
    EXPECT_EQ(Take(), (std::vector<std::string>{"B.On0"}));
}

TEST_F(EventManagerTest, QueuedDispatchesGoOutInTheBusFrame) {
    Probe* a = MakeProbe("A");
    events->AddListener(F, a, &Probe::OnBool);
    events->AddListener(E, a, &Probe::OnAct);
    events->DispatchAsync(F, {true});
    // What counts is who listens when the dispatch is queued: the listener added on the next line
    // does not bring it back.
    events->DispatchAsync(EGlobalEvent::ShowReward, {1});  // no callbacks yet: discarded at once
    events->AddListener(EGlobalEvent::ShowReward, a, &Probe::OnInt);
    EXPECT_TRUE(Take().empty());

    // A callback of a flush queues its own event again (same flush) and
    // another one (a later pass of the same frame).
    int again = 1;
    // The counter starts at 1, so the first call queues E once more and the second does not. Both
    // calls queue F with false, which accounts for the two "A.OnBool 0" at the end.
    a->act = [&] {
        if (again-- > 0) events->DispatchAsync(E);
        events->DispatchAsync(F, {false});
    };
    events->DispatchAsync(E);
    world.Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.OnBool 1", "A.OnAct", "A.OnAct", "A.OnBool 0", "A.OnBool 0"}));
    world.Frame();
    EXPECT_TRUE(Take().empty());
}

TEST_F(EventManagerTest, EndlessQueuingStopsAfterTheFramesLastPass) {
    Probe* a = MakeProbe("A");
    Probe* b = MakeProbe("B");
    events->AddListener(E, a, &Probe::OnAct);
    events->AddListener(F, b, &Probe::OnAct);
    // Each event queues the other, so each pass of the frame makes one call and leaves one for the
    // next pass. Only the limit on passes ends the frame.
    a->act = [&] { events->DispatchAsync(F); };
    b->act = [&] { events->DispatchAsync(E); };
    events->DispatchAsync(E);
    world.Frame();
    EXPECT_EQ(Take().size(), 102u);  // passes 0 to 101
    EXPECT_EQ(log.Count(LogLevel::Error, "Infinite loop detected"), 1);
    // The error does not discard the queue. One dispatch is left over, and since the callbacks
    // still queue each other it fills this frame as well.
    world.Frame();  // what was left goes on in the next frame
    EXPECT_EQ(Take().size(), 102u);

}

TEST_F(EventManagerTest, AnEventThatQueuesItselfFromItsOwnFlushWaitsForTheNextFrame) {
    Probe* a = MakeProbe("A");
    events->AddListener(E, a, &Probe::OnAct);
    // The event feeds its own queue while that queue is being flushed, so this runs into the limit
    // of a single flush and not into the limit of passes.
    a->act = [&] { events->DispatchAsync(E); };
    events->DispatchAsync(E);
    world.Frame();
    EXPECT_EQ(Take().size(), 102u);  // the one queued before the flush and 101 more
    EXPECT_EQ(log.Count(LogLevel::Error, "Infinite loop detected in the queued dispatches of OnLoadingEnded"), 1);
    world.Frame();
    EXPECT_EQ(Take().size(), 102u);
    a->act = nullptr;
    // The last call of the frame before had queued one more. With the behaviour gone it is sent
    // once and queues nothing.
    world.Frame();
    EXPECT_EQ(Take().size(), 1u);  // the last one queued
    world.Frame();
    EXPECT_TRUE(Take().empty());
}

TEST_F(EventManagerTest, AFailingCallbackLeavesTheEventUsable) {
    Probe* a = MakeProbe("A");
    Probe* b = MakeProbe("B");
    Probe* c = MakeProbe("C");
    events->AddListener(E, a, &Probe::OnAct);
    events->AddListener(E, b, &Probe::On0);
    events->AddListener(E, c, &Probe::On0);
    a->act = [&] {
        // The removal is asked for just before the exception. C is still called in this dispatch,
        // as with any removal made during one, and has to be gone by the next.
        events->RemoveListener(E, c, &Probe::On0);
        throw std::runtime_error("boom");
    };
    events->Dispatch(E);
    // The exception stays with the listener that threw it: it is logged, and B and C get their
    // calls.
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.OnAct", "B.On0", "C.On0"}));
    EXPECT_EQ(log.Find(LogLevel::Error, "failed"),
              "A listener of OnLoadingEnded failed: A (Probe) => void ((anonymous namespace)::Probe::*)(): boom");
    EXPECT_FALSE(events->Events().at(E)->IsInsideDispatch());
    EXPECT_EQ(events->Events().at(E)->Count(), 2);  // the pending removal was applied
    a->act = nullptr;
    events->Dispatch(E);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.OnAct", "B.On0"}));
}

TEST_F(EventManagerTest, ACallbackMayDestroyTheBusAtOnceInANestedDispatch) {
    Probe* a = MakeProbe("A");
    Probe* b = MakeProbe("B");
    events->AddListener(E, a, &Probe::OnAct);
    events->AddListener(E, b, &Probe::On0);
    events->AddListener(EGlobalEvent::ShowReward, b, &Probe::OnAct);
    // Puts one dispatch inside another, so the bus is destroyed while both are still on the call
    // stack.
    a->act = [&] { events->Dispatch(EGlobalEvent::ShowReward, {}); };
    // Immediate on purpose: an ordinary destroy would wait for the end of the frame and leave the
    // bus alive until both dispatches were over.
    b->act = [&] { world.DestroyImmediate(&events->GetObject()); };
    events->Dispatch(E);
    // The dispatches under way finish; nothing touches the bus afterwards.
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.OnAct", "B.OnAct", "B.On0"}));
    EXPECT_FALSE(EventManager::IsInstantiated());
}

TEST_F(EventManagerTest, ArgumentsThatDoNotFitNameTheEventAndTheListener) {
    Probe* a = MakeProbe("A");
    Probe* b = MakeProbe("B");
    const StationRecord station;
    events->AddListener(F, a, &Probe::OnBool);
    events->AddListener(F, b, &Probe::OnInt);
    events->AddListener(EGlobalEvent::OnSaveGameLoad, a, &Probe::OnSave);
    // An int does not turn into a bool, so A is left out and reported, while B, whose parameter is
    // an int, is called.
    events->Dispatch(F, {5});
    EXPECT_EQ(Take(), (std::vector<std::string>{"B.OnInt 5"}));
    EXPECT_EQ(log.Find(LogLevel::Error, "do not match"),
              "The arguments (int) of OnGamePaused do not match the parameters of A (Probe) => void "
              "((anonymous namespace)::Probe::*)(bool)");
    // Forgets the error checked above, so that the searches below see only what their own
    // dispatches report.
    log.Clear();
    // OnSave expects one SaveRecord pointer. The rows offer nothing, a pointer to another record,
    // and two numbers; the message lists the kinds that were passed.
    const struct {
        EventArgs args;
        std::string kinds;
    } wrong[] = {
        {{}, "()"},
        {{&station}, "(StationRecord)"},  // another record type
        {{1, 2}, "(int, int)"},
    };
    for (const auto& w : wrong) {
        events->Dispatch(EGlobalEvent::OnSaveGameLoad, w.args);
        EXPECT_NE(log.Find(LogLevel::Error, "The arguments " + w.kinds + " of OnSaveGameLoad do not match"), "")
            << w.kinds;
    }
    EXPECT_TRUE(Take().empty());
}

TEST_F(EventManagerTest, DebugTextsListTheListeners) {
    Probe* a = MakeProbe("A");
    PlainReceiver plain;
    events->AddListener(E, a, &Probe::On0);
    events->AddListener(E, &plain, &PlainReceiver::OnLoadingEnded);
    const auto& event = *events->Events().at(E);
    // A component is shown with its object's name and its class, while a plain receiver has no
    // name and shows only its class.
    EXPECT_EQ(event.GetListenerStr(),
              "{Listener :: A (Probe) => void ((anonymous namespace)::Probe::*)()}"
              "{Listener :: PlainReceiver => void ((anonymous namespace)::PlainReceiver::*)()}");
    ASSERT_EQ(event.GetAllReferences().size(), 2u);
    EXPECT_EQ(event.GetAllReferences()[0],
              "<color=yellow>Listener: A (Probe) => void ((anonymous namespace)::Probe::*)()</color>");
    event.PrintListeners();
    EXPECT_EQ(log.Count(LogLevel::Info, "<color=yellow><B>Listener: "), 2);
}

TEST(EventManagerTrace, EveryDispatchIsWrittenWithItsArguments) {
    const auto path = std::filesystem::temp_directory_path() / ("skyhunt_event_trace_test_" + std::to_string(::getpid()) + ".jsonl");
    {
        // The trace is built before the world that points to it and is therefore destroyed after
        // it. The block closes both, so the file is complete when it is read below.
        eng::Trace trace(path.string());
        eng::WorldOptions options;
        options.trace = &trace;
        eng::World world(options);
        auto* events = world.CreateObject("EventManager")->AddComponent<EventManager>();
        Probe* probe = world.CreateObject("P")->AddComponent<Probe>();
        Probe* doomed = world.CreateObject("D")->AddComponent<Probe>();
        SaveRecord save;
        StationRecord station;
        events->AddListener(F, probe, &Probe::OnBool);
        events->Dispatch(EGlobalEvent::OnLoadingStarted);  // nobody listens: traced all the same
        events->Dispatch(EGlobalEvent::OnAllConstellationFound, {"Sky \"done\"", 2, 0.1f, false});
        events->Dispatch(EGlobalEvent::OnSaveGameLoad, {&save});
        events->Dispatch(EGlobalEvent::OnSkyStationCreated, {&station});
        events->DispatchAsync(F, {true});
        // The event has no listeners, so nothing is kept in the queue and the pointer to the
        // object destroyed below is never used. It also leaves no record, unlike a direct dispatch
        // without listeners.
        events->DispatchAsync(EGlobalEvent::OnConstellationSpawned, {doomed});  // no callbacks: not dispatched
        world.Destroy(&doomed->GetObject());
        world.Frame();
        events->Dispatch(EGlobalEvent::OnConstellationSpawned, {probe});
    }
    std::ifstream in(path);
    std::vector<nlohmann::json> records;
    for (std::string line; std::getline(in, line);) {
        auto record = nlohmann::json::parse(line);
        // Other kinds of records are skipped; only the dispatches are counted and compared.
        if (record["kind"] == "event") records.push_back(record);
    }
    std::filesystem::remove(path);
    // Four direct dispatches before the frame, the queued one sent in it, and one direct dispatch
    // after it.
    ASSERT_EQ(records.size(), 6u);
    const std::pair<const char*, const char*> expected[] = {
        {"OnLoadingStarted", "[]"},
        {"OnAllConstellationFound", R"(["Sky \"done\"",2,0.1,false])"},
        {"OnSaveGameLoad", R"([{"version":2}])"},
        {"OnSkyStationCreated", R"(["StationRecord"])"},
        {"OnGamePaused", "[true]"},
        {"OnConstellationSpawned", R"(["Probe"])"},
    };
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i]["name"], expected[i].first);
        // The arguments are parsed and written out again before the comparison, so spaces in the
        // trace do not matter. The values do: 0.1f has to come out as 0.1 and not with the extra
        // digits of its conversion to double.
        EXPECT_EQ(records[i]["args"].dump(), expected[i].second) << expected[i].first;
    }
    EXPECT_EQ(records[4]["frame"], 1);  // the queued one went out in the bus's frame
}

TEST(EGlobalEventTest, The44EventsHaveTheirNumbersAndNames) {
    // The numbers run from 0 to 43, so 44 is the first value without a name. Inserting an event in
    // the middle would shift the later ones and break the numbers checked here.
    EXPECT_EQ(game::GLOBAL_EVENT_COUNT, 44);
    EXPECT_EQ(static_cast<int>(EGlobalEvent::OnLoadingEnded), 2);
    EXPECT_EQ(static_cast<int>(EGlobalEvent::OnSkyStationCreated), 16);
    EXPECT_EQ(static_cast<int>(EGlobalEvent::OnConstellationFound), 30);
    EXPECT_EQ(game::EGlobalEventName(EGlobalEvent::OnTutoPopupClosed), "OnTutoPopupClosed");
    EXPECT_EQ(static_cast<int>(EGlobalEvent::OnTutoPopupClosed), 43);
    EXPECT_EQ(game::EGlobalEventName(static_cast<EGlobalEvent>(44)), "");
    for (int i = 0; i < game::GLOBAL_EVENT_COUNT; ++i) {
        const auto event = static_cast<EGlobalEvent>(i);
        // Turns each number into its name and back, which would fail if a name were missing or
        // used twice.
        EXPECT_EQ(game::EGlobalEventFromName(game::EGlobalEventName(event)), event);
    }
    EXPECT_EQ(eng::EnumNames<EGlobalEvent>::Get().size(), 44u);
    EXPECT_FALSE(game::EGlobalEventFromName("OnNothing").has_value());
}

TEST(EventArgsTest, NoPointerTurnsIntoABoolAndCopiesKeepTheValues) {
    const char* text = "t";
    // A pointer to text would convert to bool by the language's own rules, so the arguments must
    // pick text first. An unsigned number is read as an Int and a double as a Float.
    const EventArgs args{text, 2u, 1.5};
    EXPECT_NE(args[0].String(), nullptr);
    EXPECT_NE(args[1].Int(), nullptr);
    EXPECT_NE(args[2].Float(), nullptr);
    EXPECT_TRUE(EventArgs::None().IsEmpty());
    EventArgs copy;
    // Goes through assignment and then through the copy constructor, so both have to carry over
    // the values as well as their kinds.
    copy = args;
    const EventArgs second(copy);
    ASSERT_EQ(second.Size(), 3u);
    EXPECT_EQ(*second[0].String(), "t");
    EXPECT_EQ(second.TraceJson(), "[\"t\", 2, 1.5]");
}

}  // namespace
