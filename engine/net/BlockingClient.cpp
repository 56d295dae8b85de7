/*
 * Runs one web request from start to end on the calling thread with curl's easy interface. Send
 * resolves limits as Net does, prepares the request, then blocks in curl_easy_perform while a
 * progress callback passes on stop requests and reports received bytes. The request is completed
 * with curl's result code before it is returned, so the caller never sees it in flight.
 */
#include "engine/net/BlockingClient.h"

#include <curl/curl.h>

namespace engine {

namespace {

// Lives on Send's stack and is reached by curl through a raw pointer, which holds because
// curl_easy_perform returns before Send does. lastReported starts at -1 so that even a count of 0
// differs from it.
struct ProgressContext {
    WebRequest* request = nullptr;
    const TransferControl* control = nullptr;
    int64_t lastReported = -1;
};

}  // namespace

std::shared_ptr<WebRequest> BlockingClient::Send(WebRequestOptions options,
                                                 const TransferControl& control) const {
    InitCurlOnce();
    std::shared_ptr<WebRequest> request(new WebRequest(std::move(options)));
    const Net::Limits limits = Net::ResolveLimits(request->options(), config_.defaults);
    if (!request->Prepare(limits.connectTimeoutMs, limits.timeoutMs, limits.maxBytes, limits.maxMemoryBytes,
                          Net::kMaxRedirects, config_.caFile.string())) {
        request->ReleaseHandle();
        return request;
    }
    CURL* e = static_cast<CURL*>(request->easy_);
    ProgressContext context{request.get(), &control};
    // curl calls this at every block and about once a second while idle, which
    // is how a stop request reaches a transfer waiting on a slow server.
    auto onTransfer = +[](void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t) -> int {
        auto* c = static_cast<ProgressContext*>(data);
        // Relaxed order is enough, as the flag alone is read and no other data depends on it.
        // Returning non-zero makes curl end the transfer.
        if (c->control->stop != nullptr && c->control->stop->load(std::memory_order_relaxed)) {
            c->request->Abort();
            return 1;
        }
        // Calls without new body bytes are not reported, so idle ticks stay silent.
        if (c->control->onProgress && c->request->bytesReceived_ != c->lastReported) {
            c->lastReported = c->request->bytesReceived_;
            TransferProgress p;
            curl_easy_getinfo(static_cast<CURL*>(c->request->easy_), CURLINFO_RESPONSE_CODE, &p.responseCode);
            p.bodyBytes = c->request->bytesReceived_;
            p.expectedBytes = c->request->expectedBytes_;
            c->control->onProgress(p);
        }
        return 0;
    };
    // curl leaves the progress callback off by default; without this line neither stop nor
    // onProgress would work.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onTransfer);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &context);
    // A stop that is already set ends the request before any connection is made.
    if (control.stop != nullptr && control.stop->load(std::memory_order_relaxed)) {
        request->Abort();
        request->Complete(CURLE_ABORTED_BY_CALLBACK);
        return request;
    }
    const CURLcode code = curl_easy_perform(e);
    request->Complete(code);
    return request;
}

}  // namespace engine
