/*
 * Runs one archive extraction on a worker thread that starts with the object and ends no later
 * than its destructor. The worker hands the unpacking to ExtractZipSafely, then sorts the result:
 * success and rejection are posted to the inbox, a local failure only sets the finished flag.
 */
#include "src/crosspromo/ZipManager.h"

#include "engine/core/Log.h"
#include "engine/core/WorkerInbox.h"

namespace reef {

ZipManager::ZipManager(std::filesystem::path name, std::filesystem::path path,
                       std::function<void(Outcome)> callback, engine::WorkerInbox& inbox,
                       engine::ZipLimits limits)
    : Name_(std::move(name)),
      Path_(std::move(path)),
      CallBack(std::move(callback)),
      inbox_(inbox),
      limits_(limits),
      thread([this] { Run(); }) {}

ZipManager::~ZipManager() {
    // The flag must be set before the join, or the destructor would wait for the whole extraction.
    stop_.store(true);
    if (thread.joinable()) {
        thread.join();
    }
}

void ZipManager::Run() {
    const engine::ZipOutcome outcome = engine::ExtractZipSafely(Name_, Path_, limits_, &stop_);
    switch (outcome.kind) {
        case Outcome::Extracted:
            // Exact text: tools and people search the log for it.
            engine::log::Info("解压成功");
            engine::log::Info("cross-promotion: {} ({} files, {} bytes)", outcome.message, outcome.files,
                              outcome.bytes);
            break;
        case Outcome::Rejected: {
            engine::log::Error("cross-promotion: {}; the archive is deleted and this game is skipped",
                               outcome.message);
            std::error_code ec;
            std::filesystem::remove(Name_, ec);
            break;
        }
        case Outcome::Failed:
            engine::log::Warning("cross-promotion: {}; the next start tries again", outcome.message);
            finished_.store(true);
            return;
    }
    if (CallBack) {
        // The callback and kind travel inside the closure, which therefore never touches this
        // object and can run after it is destroyed.
        inbox_.Post([callback = std::move(CallBack), kind = outcome.kind] { callback(kind); });
    }
    // Set after the post, so whoever sees finished() true knows any callback is already queued.
    finished_.store(true);
}

}  // namespace reef
