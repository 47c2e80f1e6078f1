#pragma once
#include <memory>
#include <string>
#include <vector>

namespace eng {

class SceneObject;
class SceneTemplate;

// A loaded scene and its root objects, in order.
class Scene {
public:
    explicit Scene(std::string aName) : mName(std::move(aName)) {}
    const std::string& GetName() const { return mName; }
    const std::vector<SceneObject*>& GetRootObjects() const { return mRoots; }
    bool IsLoaded() const { return mLoaded; }

private:
    friend class World;
    friend class SceneObject;
    std::string mName;
    std::vector<SceneObject*> mRoots;
    bool mLoaded = false;
};

// Progress of an asynchronous scene load or unload.
class SceneOperation {
public:
    float Progress() const { return mProgress; }
    bool IsDone() const { return mDone; }
    bool Failed() const { return mFailed; }
    const std::string& SceneName() const { return mSceneName; }
    // A load holds at 0.9 until activation is allowed (default: allowed).
    bool AllowSceneActivation() const { return mAllowActivation; }
    void SetAllowSceneActivation(bool aAllow) { mAllowActivation = aAllow; }

private:
    friend class World;
    std::string mSceneName;
    const SceneTemplate* mTemplate = nullptr;
    bool mIsUnload = false;
    float mProgress = 0;
    bool mDone = false;
    bool mFailed = false;
    bool mAllowActivation = true;
    int mFramesRun = 0;
};

}  // namespace eng
