#pragma once
// Small components for engine tests: they record their hooks in a shared log.
#include <string>
#include <vector>

#include "engine/world/World.h"
#include "engine/scene/Fields.h"

namespace enginetest {

// The list lives as long as the process, so a test has to clear what earlier ones left.
inline std::vector<std::string>& HookLog() {
    static std::vector<std::string> log;
    return log;
}

class Recorder : public eng::Component {
public:
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override { Note("update"); }
    void OnLateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void OnApplicationQuit() override { Note("quit"); }
    void OnApplicationPause(bool aPaused) override { Note(aPaused ? "pause" : "resume"); }

    std::string tag;

    static void Describe(eng::Fields<Recorder>& f) { f.Field("tag", &Recorder::tag); }

private:
    // Without a tag the object's name is the label; the tag "a" gives "a:start".
    void Note(const char* aHook) { HookLog().push_back((tag.empty() ? GetName() : tag) + ":" + aHook); }
};

}  // namespace enginetest
