/*
 * Carries one picture request at a time through a state guarded by a mutex: it waits, runs, then
 * becomes a result, and the next is accepted only once Take has emptied that result. The worker
 * sleeps on wake until there is a request or the end, and done releases a Take that waits.
 */
#include "engine/media/PictureLoader.h"

#include "engine/media/PictureFile.h"

namespace eng {

PictureLoader::PictureLoader(LoadFunction aLoad) : mState(std::make_shared<State>()) {
    mState->load = aLoad ? std::move(aLoad) : LoadFunction(&LoadPicture);
}

PictureLoader::~PictureLoader() {
    if (!mWorker.joinable()) return;
    bool running;
    {
        std::lock_guard lock(mState->mutex);
        mState->quit = true;
        running = mState->running;
    }
    mState->wake.notify_all();
    // An idle worker ends at once; a busy one ends after its decode, holding the state it shares.
    if (running) {
        mWorker.detach();
    } else {
        // A request still waiting is dropped, since Run looks at quit before the request.
        mWorker.join();
    }
}

bool PictureLoader::Request(const std::string& aPath) {
    {
        std::lock_guard lock(mState->mutex);
        if (mState->request || mState->running || mState->result) return false;
#ifdef SKYHUNT_BROWSER
        Loaded loaded{aPath, std::nullopt, {}};
        loaded.picture = mState->load(aPath, loaded.error);
        mState->result = std::move(loaded);
        return true;
#else
        mState->request = aPath;
        // The thread holds the state, not this loader, so it can go on after a detach.
        if (!mWorker.joinable()) mWorker = std::thread([state = mState] { Run(state); });
#endif
    }
    mState->wake.notify_one();
    return true;
}

bool PictureLoader::HasRequest() const {
    std::lock_guard lock(mState->mutex);
    return mState->request || mState->running || mState->result;
}

std::optional<PictureLoader::Loaded> PictureLoader::Take(bool aWait) {
    std::unique_lock lock(mState->mutex);
    if (aWait) mState->done.wait(lock, [this] { return !mState->request && !mState->running; });
    std::optional<Loaded> result = std::move(mState->result);
    // A moved-from optional still holds a value; without the reset Request would go on refusing.
    mState->result.reset();
    return result;
}

void PictureLoader::Run(const std::shared_ptr<State>& aState) {
    std::unique_lock lock(aState->mutex);
    for (;;) {
        aState->wake.wait(lock, [&] { return aState->quit || aState->request; });
        if (aState->quit) return;
        Loaded loaded{std::move(*aState->request), std::nullopt, {}};
        aState->request.reset();
        aState->running = true;
        lock.unlock();
        loaded.picture = aState->load(loaded.path, loaded.error);
        lock.lock();
        // Both change under one lock, so no caller finds the loader free between decode and
        // result.
        aState->running = false;
        aState->result = std::move(loaded);
        aState->done.notify_all();
    }
}

}  // namespace eng
