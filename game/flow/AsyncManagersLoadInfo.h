#pragma once

namespace game {

// Progress of an asynchronous manager load: made by Managers::LoadAsync,
// held by the caller, written only by the load routine. Completion is told by
// IsDone, not by the progress reaching 1.
class AsyncManagersLoadInfo {
public:
    float Progress() const { return mProgress; }
    bool IsDone() const { return mIsDone; }
    void SetProgress(float aProgress) { mProgress = aProgress; }
    void SetCompleted() { mIsDone = true; }

private:
    float mProgress = 0;
    bool mIsDone = false;
};

}  // namespace game
