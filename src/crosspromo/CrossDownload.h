#pragma once
// One resumable download of an archive on a thread of its own: a HEAD for
// the size, then a ranged GET that appends to what an earlier run left. The
// thread starts at once; the completion callback runs on the main thread
// (through the world's WorkerInbox) and only when the file is whole.
//
// Only `progress`, `isDone`, `isStop` and `finished` are shared with the
// main thread, all atomic. Destroying the object stops the transfer and
// joins the thread, so no worker outlives its owner.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "engine/net/BlockingClient.h"

namespace engine {
class WorkerInbox;
}

namespace reef {

class CrossDownload {
public:
    // Milliseconds the ranged GET may take before it is given up.
    static constexpr int TIMEOUT = 100000;

    struct Context {
        engine::BlockingClient client;
        engine::WorkerInbox* inbox = nullptr;
        // A resource announcing more than this is refused before a byte is fetched.
        int64_t maxBytes = 0;
    };

    // `desDir` is the archive file to write. `callback` runs on the main thread.
    CrossDownload(std::string url, std::filesystem::path desDir, bool isSupportResume,
                  std::function<void()> callback, Context context);
    ~CrossDownload();
    CrossDownload(const CrossDownload&) = delete;
    CrossDownload& operator=(const CrossDownload&) = delete;

    // Bytes in the file over the total, 0 to 1.
    float progress() const { return progress_.load(std::memory_order_relaxed); }
    // Set once the file is whole, just before the callback is posted.
    bool isDone() const { return isDone_.load(); }
    bool isStop() const { return isstop_.load(); }
    // Setting it ends the transfer within about a second; the partial file stays for the next run.
    void setIsStop(bool stop) { isstop_.store(stop); }
    // The thread has ended, whether or not the file is whole.
    bool finished() const { return finished_.load(); }

private:
    void Run();
    bool Fetch(int64_t total);
    void Fail(const std::string& why);

    std::string url_;
    std::filesystem::path file_;
    bool resume_;
    std::function<void()> callback_;
    Context context_;

    std::atomic<float> progress_ = 0.0f;
    std::atomic<bool> isDone_ = false;
    std::atomic<bool> isstop_ = false;
    std::atomic<bool> finished_ = false;
    std::thread thread;  // last: starts once everything above is ready
};

}  // namespace reef
