#pragma once
// The world's web client: starts requests and moves every one in flight on
// once per frame (input phase), on libcurl's multi interface. Main thread only.
//
//   auto request = world.Service<engine::Net>().Post(url, json, {{"Content-Type", "application/json"}});
//   co_await engine::WaitForRequest(request);
//   engine::log::Info("Status Code: {}", request->responseCode());
//
// Every request verifies TLS certificates (there is no way to turn that off),
// follows at most kMaxRedirects redirects and only to https targets, and is
// held here until it ends, so a caller may drop its handle at any time.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/net/WebRequest.h"

namespace engine {

// curl's process-wide set-up, done once by whichever client comes first.
void InitCurlOnce();

class Net : public IFrameSystem {
public:
    static constexpr int kMaxRedirects = 5;

    // What a request gets when its options leave a value at 0.
    struct Defaults {
        double connectTimeoutSeconds = 10;
        double timeoutSeconds = 60;
        int64_t maxMemoryBytes = 16ll << 20;  // bodies kept in memory
        int64_t maxFileBytes = 1ll << 30;     // bodies written to a file
    };

    // What a request ends up with once its options' zeros take the defaults.
    struct Limits {
        long connectTimeoutMs = 0;
        long timeoutMs = 0;
        int64_t maxBytes = 0;
        int64_t maxMemoryBytes = 0;  // a download's error page is kept in memory
    };
    static Limits ResolveLimits(const WebRequestOptions& options, const Defaults& defaults);

    explicit Net(World& world);
    ~Net() override;
    Net(const Net&) = delete;
    Net& operator=(const Net&) = delete;

    // Starts the request now. Never null: an unusable request comes back
    // already Failed (InvalidRequest), with the reason logged.
    std::shared_ptr<WebRequest> Send(WebRequestOptions options);
    std::shared_ptr<WebRequest> Get(std::string url, HttpHeaders headers = {});
    std::shared_ptr<WebRequest> Head(std::string url, HttpHeaders headers = {});
    std::shared_ptr<WebRequest> Post(std::string url, std::string body, HttpHeaders headers = {});

    // Moves transfers on without blocking and ends those that are over. The
    // frame does this in its input phase; call it directly only outside a frame loop.
    void Poll();
    // Blocks up to `timeout` until some transfer has something to do (headless
    // loops and tests use it instead of spinning); false when nothing is in flight.
    bool WaitForActivity(std::chrono::milliseconds timeout);

    size_t inFlight() const { return active_.size(); }

    Defaults& defaults() { return defaults_; }
    Defaults defaultsCopy() const { return defaults_; }
    const std::filesystem::path& trustedCaFile() const { return caFile_; }
    // Certificate authorities to trust instead of the system store (a dev
    // server's own CA). Verification stays on either way.
    void SetTrustedCaFile(std::filesystem::path file) { caFile_ = std::move(file); }

    void RunPhase(World& world) override;

private:
    void Finish(const std::shared_ptr<WebRequest>& request, int curlCode);

    World& world_;
    void* multi_ = nullptr;  // CURLM*
    Defaults defaults_;
    std::filesystem::path caFile_;
    std::vector<std::shared_ptr<WebRequest>> active_;
};

}  // namespace engine
