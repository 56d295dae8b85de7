#pragma once
// Web requests made on the calling thread, for worker threads that fetch in
// the background (the frame's Net service is main-thread only). The rules are
// Net's: TLS always verified, a few redirects to https only, timeouts and
// size caps. Take the configuration on the main thread, then use the client
// from any thread; it holds no state between requests.
//
//   engine::BlockingClient client(world.Service<engine::Net>());          // main thread
//   std::thread worker([client, &stop] { auto r = client.Send(options, {&stop}); });

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/net/Net.h"
#include "engine/net/WebRequest.h"

namespace engine {

// Where a transfer stands, as seen from its own thread.
struct TransferProgress {
    long responseCode = 0;      // 0 until the status line of the final answer arrived
    int64_t bodyBytes = 0;      // bytes of this answer's body so far
    int64_t expectedBytes = 0;  // what the answer announced; 0 if unknown
};

struct TransferControl {
    // Read while the transfer runs (at least once a second, and at every
    // block): once true the transfer ends as Failed/Aborted.
    const std::atomic<bool>* stop = nullptr;
    // Called on the transfer's thread whenever body bytes have arrived.
    std::function<void(const TransferProgress&)> onProgress;
};

class BlockingClient {
public:
    struct Config {
        Net::Defaults defaults;
        std::filesystem::path caFile;
    };

    explicit BlockingClient(Config config) : config_(std::move(config)) {}
    // The world's Net defaults and trusted certificates, copied now.
    explicit BlockingClient(const Net& net) : config_{net.defaultsCopy(), net.trustedCaFile()} {}

    // Runs the request to its end on this thread and returns it Done or
    // Failed, never null; failures are logged as Net logs them.
    std::shared_ptr<WebRequest> Send(WebRequestOptions options, const TransferControl& control = {}) const;

    const Config& config() const { return config_; }

private:
    Config config_;
};

}  // namespace engine
