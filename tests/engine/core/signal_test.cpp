#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

namespace {

std::vector<std::string> gHeard;

// An engine object that a test can make again exactly where a dead one was.
class Ear final : public eng::Object {
public:
    explicit Ear(std::string aName) : mName(std::move(aName)) {}
    void Hear(int aValue) { gHeard.push_back(mName + std::to_string(aValue)); }

private:
    std::string mName;
};

TEST(SignalTest, ANewReceiverWhereADeadOneWasRemovesOnlyItsOwnListener) {
    gHeard.clear();
    eng::Signal<int> signal;
    alignas(Ear) unsigned char storage[sizeof(Ear)];
    Ear* dead = new (storage) Ear("dead");
    signal.AddListener(dead, &Ear::Hear);
    dead->~Ear();  // gone without removing its listener
    Ear* fresh = new (storage) Ear("fresh");
    ASSERT_EQ(static_cast<void*>(fresh), static_cast<void*>(dead));
    signal.AddListener(fresh, &Ear::Hear);
    EXPECT_TRUE(signal.RemoveListener(fresh, &Ear::Hear));
    signal.Invoke(1);
    EXPECT_TRUE(gHeard.empty());
    EXPECT_EQ(signal.ListenerCount(), 1u);  // the dead one's, skipped
    fresh->~Ear();
}

// Changes made by callbacks while the list is walked: additions wait for the
// next walk, removals take effect at once, the list settles after the walk.
TEST(CallbackListTest, CallbacksChangeTheListWhileItIsWalked) {
    eng::CallbackList<std::function<void()>> list;
    std::vector<std::string> calls;
    eng::ListenerId second = 0;
    list.Add([&] {
        calls.push_back("first");
        list.Remove(second);                                 // later in this walk: skipped
        list.Add([&] { calls.push_back("added"); });         // waits for the next walk
    });
    second = list.Add([&] { calls.push_back("second"); });
    const eng::ListenerId third = list.Add([&] { calls.push_back("third"); });
    list.ForEach([](const auto& aCall) { aCall(); });
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(list.Count(), 3u);

    calls.clear();
    list.Remove(third);
    list.ForEach([&](const auto& aCall) {
        aCall();
        list.Clear();  // nothing after this one is called
    });
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.FindFirst([](const auto&) { return true; }), 0u);
}

}  // namespace
