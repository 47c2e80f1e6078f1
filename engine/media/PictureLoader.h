#pragma once
// Decodes picture files on a worker thread of its own, one at a time, so the
// frame never waits for a picture (a large or damaged one takes seconds). The
// owner asks for a file, goes on, and takes the picture when it is done; a
// deterministic run (headless) may wait for it instead. Where there are no
// threads (the browser) a request decodes at once.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/media/Bitmap.h"

namespace eng {

class PictureLoader {
public:
    // Reads one file: the picture, or empty with the reason in aError.
    using LoadFunction = std::function<std::optional<Bitmap>(const std::string& aPath, std::string& aError)>;
    struct Loaded {
        std::string path;
        std::optional<Bitmap> picture;  // empty: unreadable, for the reason in error
        std::string error;
    };

    // aLoad: LoadPicture when empty.
    explicit PictureLoader(LoadFunction aLoad = {});
    // Never waits for a decode under way: the worker finishes it alone and ends.
    ~PictureLoader();
    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;

    // Starts decoding aPath; false while another request is not yet taken.
    bool Request(const std::string& aPath);
    // Whether a request is under way or done and not yet taken.
    [[nodiscard]] bool HasRequest() const;
    // The finished request, if any; aWait: waits for the one under way.
    [[nodiscard]] std::optional<Loaded> Take(bool aWait);

private:
    // Shared with the worker, which may outlive its loader by one decode.
    struct State {
        LoadFunction load;
        std::mutex mutex;
        std::condition_variable wake;
        std::condition_variable done;
        std::optional<std::string> request;  // waiting for the worker
        std::optional<Loaded> result;        // finished, not yet taken
        bool running = false;
        bool quit = false;
    };
    static void Run(const std::shared_ptr<State>& aState);

    std::shared_ptr<State> mState;
    std::thread mWorker;  // started with the first request
};

}  // namespace eng
