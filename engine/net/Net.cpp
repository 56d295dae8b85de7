/*
 * Drives web requests without blocking the frame, through one curl multi handle. Send prepares a
 * request, queues it in curl and keeps a shared handle in active_; Poll, run in each input phase,
 * moves the transfers and takes finished or aborted ones out of both again. The rule throughout is
 * that a request in active_ has its easy handle in the multi handle, so each exit path must undo
 * both. Everything except InitCurlOnce and ResolveLimits works on this unlocked state and belongs
 * to one thread.
 */
#include "engine/net/Net.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Rounds to the nearest millisecond: 2.5 gives 2500, while 0.0004 gives 0. Zero and negative
// values give 0.
long Milliseconds(double seconds) {
    return seconds <= 0 ? 0 : static_cast<long>(seconds * 1000.0 + 0.5);
}

// Connections kept open to one host at a time; the rest queue inside curl
// instead of flooding a small server.
constexpr long kMaxConnectionsPerHost = 6;

}  // namespace

void InitCurlOnce() {
    // Several worlds (tests) and worker threads share it; it is never torn
    // down, since another world may still be using it.
    static std::once_flag once;
    // Threads arriving during the first call wait until it is over, so none goes on with curl half
    // set up. A failure is logged once and not tried again.
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            log::Error("libcurl could not be initialised; web requests will fail");
        }
    });
}

Net::Limits Net::ResolveLimits(const WebRequestOptions& o, const Defaults& defaults) {
    Limits limits;
    limits.connectTimeoutMs =
        Milliseconds(o.connectTimeoutSeconds > 0 ? o.connectTimeoutSeconds : defaults.connectTimeoutSeconds);
    limits.timeoutMs = Milliseconds(o.timeoutSeconds > 0 ? o.timeoutSeconds : defaults.timeoutSeconds);
    // The request's own cap wins, even above the default. Otherwise the destination decides: 16
    // MiB in memory or 1 GiB to a file, unless the defaults were changed.
    limits.maxBytes = o.maxResponseBytes > 0   ? o.maxResponseBytes
                      : o.downloadFile.empty() ? defaults.maxMemoryBytes
                                               : defaults.maxFileBytes;
    // A download with no cap of its own gets 1 GiB for the file but 16 MiB for what is held in
    // memory; with a cap of 1 MiB both are 1 MiB.
    limits.maxMemoryBytes =
        o.downloadFile.empty() ? limits.maxBytes : std::min(limits.maxBytes, defaults.maxMemoryBytes);
    return limits;
}

Net::Net(World& world) : world_(world) {
    InitCurlOnce();
    multi_ = curl_multi_init();
    if (multi_ == nullptr) {
        log::Error("libcurl could not make its request queue; web requests will fail");
    } else {
        curl_multi_setopt(static_cast<CURLM*>(multi_), CURLMOPT_MAX_HOST_CONNECTIONS, kMaxConnectionsPerHost);
    }
    world_.AddSystem(FramePhase::Input, this);
}

Net::~Net() {
    // Unregistered first, so that no frame can call Poll while the transfers are taken apart.
    world_.RemoveSystem(FramePhase::Input, this);
    // Callers may still hold their handles: they read Failed/Aborted from now on.
    for (const auto& request : active_) {
        // curl wants each easy handle out of the multi handle before either is cleaned up. active_
        // is empty when multi_ is null, because Send then queues nothing.
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(request->easy_));
        request->Fail(WebError::Aborted, "the world ended before the answer arrived");
        request->ReleaseHandle();
    }
    active_.clear();
    if (multi_ != nullptr) {
        curl_multi_cleanup(static_cast<CURLM*>(multi_));
    }
}

std::shared_ptr<WebRequest> Net::Send(WebRequestOptions options) {
    std::shared_ptr<WebRequest> request(new WebRequest(std::move(options)));
    const Limits limits = ResolveLimits(request->options(), defaults_);
    if (multi_ == nullptr) {
        request->Fail(WebError::Network, "libcurl is not available");
        return request;
    }
    if (!request->Prepare(limits.connectTimeoutMs, limits.timeoutMs, limits.maxBytes, limits.maxMemoryBytes,
                          kMaxRedirects, caFile_.string())) {
        request->ReleaseHandle();
        return request;
    }
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(request->easy_)) != CURLM_OK) {
        request->Fail(WebError::Network, "curl refused to queue the transfer");
        request->ReleaseHandle();
        return request;
    }
    // Reached only after curl accepted the handle; earlier failures return a request that Poll
    // never sees.
    active_.push_back(request);
    return request;
}

std::shared_ptr<WebRequest> Net::Get(std::string url, HttpHeaders headers) {
    WebRequestOptions o;
    o.method = HttpMethod::Get;
    o.url = std::move(url);
    o.headers = std::move(headers);
    return Send(std::move(o));
}

std::shared_ptr<WebRequest> Net::Head(std::string url, HttpHeaders headers) {
    WebRequestOptions o;
    o.method = HttpMethod::Head;
    o.url = std::move(url);
    o.headers = std::move(headers);
    return Send(std::move(o));
}

std::shared_ptr<WebRequest> Net::Post(std::string url, std::string body, HttpHeaders headers) {
    WebRequestOptions o;
    o.method = HttpMethod::Post;
    o.url = std::move(url);
    o.body = std::move(body);
    o.headers = std::move(headers);
    return Send(std::move(o));
}

// The caller must already have erased the request from active_ and must hold its own shared
// pointer, since that may be the last one. The handle leaves curl's queue before Complete works on
// the request.
void Net::Finish(const std::shared_ptr<WebRequest>& request, int curlCode) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(request->easy_));
    request->Complete(curlCode);
}

void Net::Poll() {
    if (multi_ == nullptr || active_.empty()) {
        return;
    }
    CURLM* multi = static_cast<CURLM*>(multi_);
    // Aborts first, so an aborted transfer moves no further bytes.
    for (auto it = active_.begin(); it != active_.end();) {
        if ((*it)->abortRequested_) {
            // This copy keeps the request alive once erase drops the list's reference, which may
            // be the last if the caller let go of its handle.
            const std::shared_ptr<WebRequest> request = *it;
            it = active_.erase(it);
            Finish(request, CURLE_ABORTED_BY_CALLBACK);
        } else {
            ++it;
        }
    }
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    // One perform call can end several transfers, so messages are read until none is left.
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        // Result and handle are copied out now because the message is no longer valid after Finish
        // removes the handle from the multi handle.
        const CURLcode result = message->data.result;
        void* easy = message->easy_handle;
        auto it = std::find_if(active_.begin(), active_.end(),
                               [easy](const std::shared_ptr<WebRequest>& r) { return r->easy_ == easy; });
        if (it == active_.end()) {
            continue;
        }
        const std::shared_ptr<WebRequest> request = *it;
        active_.erase(it);
        Finish(request, result);
    }
}

// True means that something was in flight, not that it moved: a wait that times out returns true
// as well. It transfers nothing itself, so Poll has to follow.
bool Net::WaitForActivity(std::chrono::milliseconds timeout) {
    if (multi_ == nullptr || active_.empty()) {
        return false;
    }
    int ready = 0;
    curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, static_cast<int>(timeout.count()), &ready);
    return true;
}

void Net::RunPhase(World& /*world*/) {
    Poll();
}

}  // namespace engine
