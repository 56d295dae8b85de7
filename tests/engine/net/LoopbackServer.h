#pragma once
// A real HTTP(S) server on 127.0.0.1 for the web request tests: handlers are
// registered on `server` before Start(), then it listens on a free port on
// its own thread until the object ends.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace nettest {

class LoopbackServer {
public:
    LoopbackServer() : owned_(std::make_unique<httplib::Server>()), server(*owned_) { Configure(); }
    // Serves TLS with the given certificate; the server takes over neither.
    LoopbackServer(X509* cert, EVP_PKEY* key)
        : owned_(std::make_unique<httplib::SSLServer>(cert, key)), server(*owned_), scheme_("https") {
        Configure();
    }
    ~LoopbackServer() {
        ReleaseStalls();
        server.stop();
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void Start() {
        port_ = server.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server.listen_after_bind(); });
        // stop() is a no-op until the accept loop runs, so a quick test could
        // otherwise leave the thread listening for ever.
        while (!server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    int port() const { return port_; }
    std::string Url(const std::string& path) const {
        return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
    }

    // For handlers that hang: blocks until the test ends (or `limit` passes).
    void Stall(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex_);
        released_.wait_for(lock, limit, [this] { return stallsReleased_; });
    }
    void ReleaseStalls() {
        {
            std::lock_guard lock(mutex_);
            stallsReleased_ = true;
        }
        released_.notify_all();
    }

private:
    void Configure() {
        server.set_tcp_nodelay(true);
        server.set_keep_alive_timeout(1);
    }

    std::unique_ptr<httplib::Server> owned_;

public:
    httplib::Server& server;

private:
    std::string scheme_ = "http";
    int port_ = -1;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool stallsReleased_ = false;
};

}  // namespace nettest
