/*
 * Fetches one archive to disk on a worker thread and tells a finished file from a cut one by its
 * length alone. Run compares the size announced by the server with the bytes on disk, lets Fetch
 * append whatever is missing, then measures the file again before it reports success. The main
 * thread learns the outcome from the atomic flags and the posted callback. Failures are logged and
 * leave isDone false, while a requested stop ends the work silently.
 */
#include "src/crosspromo/CrossDownload.h"

#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/WorkerInbox.h"
#include "engine/net/Url.h"

namespace reef {

namespace fs = std::filesystem;

namespace {

// An error counts as zero bytes, so a missing or unreadable file leads to a full fetch.
int64_t FileSize(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    return ec ? 0 : static_cast<int64_t>(size);
}

// Creates the file when it is missing and empties it otherwise. An ofstream makes no folders, so
// the parent folder must already exist.
bool Truncate(const fs::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    return static_cast<bool>(out);
}

}  // namespace

// The thread captures `this`, so the object has to stay at its address until the destructor has
// joined it.
CrossDownload::CrossDownload(std::string url, fs::path desDir, bool isSupportResume,
                             std::function<void()> callback, Context context)
    : url_(std::move(url)),
      file_(std::move(desDir)),
      resume_(isSupportResume),
      callback_(std::move(callback)),
      context_(std::move(context)),
      thread([this] { Run(); }) {}

// The flag has to be set before the join; otherwise the join would wait for the transfer to end by
// itself.
CrossDownload::~CrossDownload() {
    setIsStop(true);
    if (thread.joinable()) {
        thread.join();
    }
}

void CrossDownload::Fail(const std::string& why) {
    engine::log::Warning("cross-promotion: download of {} into {} stopped: {}; the next start resumes it",
                         engine::UrlForLog(url_), file_.string(), why);
}

void CrossDownload::Run() {
    // The guard's destructor sets the flag on every way out of Run, early returns included, so
    // finished() alone does not mean success.
    struct Finished {
        std::atomic<bool>& flag;
        ~Finished() { flag.store(true); }
    } finished{finished_};

    // With resume, what an earlier run wrote stays; without, the file starts empty.
    if (!resume_ || !fs::exists(file_)) {
        if (!Truncate(file_)) {
            Fail("the file cannot be created");
            return;
        }
    }

    engine::WebRequestOptions head;
    head.method = engine::HttpMethod::Head;
    head.url = url_;
    const auto size = context_.client.Send(head, {&isstop_, {}});
    if (isStop()) {
        return;
    }
    // An answer that arrived but was refused, such as a 404, is logged by its status code; a
    // request that got no answer is logged by its error text.
    if (!size->succeeded()) {
        Fail(size->done() && size->state() == engine::WebRequestState::Done
                 ? "the size request was answered " + std::to_string(size->responseCode())
                 : size->errorText());
        return;
    }
    // Without a size a finished file cannot be told from a cut one.
    const auto total = size->contentLength();
    if (!total || *total <= 0) {
        Fail("the server gave no size for the archive");
        return;
    }
    // A limit of zero or less means no limit.
    if (context_.maxBytes > 0 && *total > context_.maxBytes) {
        Fail("the archive's " + std::to_string(*total) + " bytes are over the limit of " +
             std::to_string(context_.maxBytes));
        return;
    }
    const int64_t have = FileSize(file_);
    if (have > *total) {
        // Longer than the archive: not a part of it. Start again.
        engine::log::Warning(
            "cross-promotion: {} holds {} bytes, more than the archive's {}; fetching it again",
            file_.string(), have, *total);
        if (!Truncate(file_)) {
            Fail("the file cannot be emptied");
            return;
        }
    }
    // With a total of 1000, a file of 400 bytes goes to Fetch, while one already holding 1000
    // skips the GET and completes at once.
    if (FileSize(file_) < *total && !Fetch(*total)) {
        return;
    }
    // The length is read from disk again because a successful answer alone does not prove that all
    // the bytes reached the file.
    const int64_t now = FileSize(file_);
    if (now != *total) {
        Fail("the file holds " + std::to_string(now) + " of " + std::to_string(*total) + " bytes");
        return;
    }
    progress_.store(1.0f);
    isDone_.store(true);
    // The callback is moved into the inbox, so destroying this object afterwards does not withdraw
    // it.
    if (context_.inbox != nullptr && callback_) {
        context_.inbox->Post(std::move(callback_));
    }
}

// Appends the rest of the archive; false (logged) when the file is not whole.
bool CrossDownload::Fetch(int64_t total) {
    // Only a range mismatch reaches the second pass. It has emptied the file by then, so that pass
    // finds zero bytes and asks for the whole archive without a range.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int64_t have = FileSize(file_);
        engine::WebRequestOptions get;
        get.url = url_;
        if (have > 0) {
            get.range = engine::ByteRange{have, std::nullopt};
        }
        get.downloadFile = file_;
        get.downloadMode = engine::DownloadMode::Append;
        get.timeoutSeconds = TIMEOUT / 1000.0;
        get.maxResponseBytes = total;
        get.maxFileBytes = total;
        engine::TransferControl control;
        control.stop = &isstop_;
        // With 400 of 1000 bytes on disk and 300 received, a 206 gives 700 / 1000 = 0.7, while a
        // 200 gives 300 / 1000 = 0.3.
        control.onProgress = [this, have, total](const engine::TransferProgress& p) {
            // A 206 continues the file; any other answer rewrites it from its start.
            const int64_t inFile = (p.responseCode == 206 ? have : 0) + p.bodyBytes;
            progress_.store(static_cast<float>(static_cast<double>(inFile) / static_cast<double>(total)),
                            std::memory_order_relaxed);
        };
        const auto answer = context_.client.Send(get, control);
        // Checked before the errors, so that a stop is not logged as a failure and the partial
        // file is kept.
        if (isStop()) {
            return false;
        }
        if (answer->error() == engine::WebError::RangeMismatch) {
            // The part we have cannot be placed: fetch the whole archive instead.
            engine::log::Warning(
                "cross-promotion: the server did not continue {} at byte {}; fetching it whole",
                engine::UrlForLog(url_), have);
            if (!Truncate(file_)) {
                Fail("the file cannot be emptied");
                return false;
            }
            continue;
        }
        if (answer->error() == engine::WebError::TooLarge) {
            // More than the announced size: what arrived cannot be trusted.
            Truncate(file_);
            Fail(answer->errorText());
            return false;
        }
        if (!answer->succeeded()) {
            Fail(answer->state() == engine::WebRequestState::Done
                     ? "the archive request was answered " + std::to_string(answer->responseCode())
                     : answer->errorText());
            return false;
        }
        return true;
    }
    Fail("the server answered with a range that does not fit twice");
    return false;
}

}  // namespace reef
