#pragma once
// Unpacks one downloaded archive on a thread of its own, into its cache
// folder (through a temporary folder and a rename, so a half-unpacked
// archive never counts). The callback runs on the main thread through the
// world's WorkerInbox: with Extracted, or with Rejected when the archive was
// broken or hostile (it is deleted, nothing of it stays). A local failure
// (disk, a stop request) is logged and calls nothing back, so the next start
// tries again. Destroying the object stops the work and joins the thread.

#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>

#include "engine/io/ZipArchive.h"

namespace engine {
class WorkerInbox;
}

namespace reef {

class ZipManager {
public:
    using Outcome = engine::ZipOutcome::Kind;

    ZipManager(std::filesystem::path name, std::filesystem::path path, std::function<void(Outcome)> callback,
               engine::WorkerInbox& inbox, engine::ZipLimits limits = {});
    ~ZipManager();
    ZipManager(const ZipManager&) = delete;
    ZipManager& operator=(const ZipManager&) = delete;

    const std::filesystem::path& Name() const { return Name_; }  // the archive
    const std::filesystem::path& Path() const { return Path_; }  // the folder it unpacks into
    bool finished() const { return finished_.load(); }

private:
    void Run();

    std::filesystem::path Name_;
    std::filesystem::path Path_;
    std::function<void(Outcome)> CallBack;
    engine::WorkerInbox& inbox_;
    engine::ZipLimits limits_;
    std::atomic<bool> stop_ = false;
    std::atomic<bool> finished_ = false;
    std::thread thread;  // last: starts once everything above is ready
};

}  // namespace reef
