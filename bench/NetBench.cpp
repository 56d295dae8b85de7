// Web requests on loopback: round trips through the frame loop, and what
// polling costs a frame while transfers sit waiting on a slow server.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/Net.h"

namespace {

class BenchServer {
public:
    BenchServer() {
        server_.set_tcp_nodelay(true);
        server_.Get("/small", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(512, 'x'), "application/octet-stream");
        });
        server_.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            released_.wait_for(lock, std::chrono::seconds(30), [this] { return done_; });
            res.set_content("late", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~BenchServer() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }
    std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool done_ = false;
};

// A batch of GETs started together and polled frame by frame until all end.
void BM_LoopbackGetBatch(benchmark::State& state) {
    engine::log::SetPrinting(false);
    BenchServer server;
    const auto batch = state.range(0);
    {
        engine::World world;
        auto& net = world.Service<engine::Net>();
        int64_t failures = 0;
        for (auto _ : state) {
            std::vector<std::shared_ptr<engine::WebRequest>> requests;
            for (int64_t i = 0; i < batch; ++i) {
                requests.push_back(net.Get(server.Url("/small")));
            }
            while (net.inFlight() > 0) {
                world.RunFrame(0.02);
                net.WaitForActivity(std::chrono::milliseconds(1));
            }
            for (const auto& r : requests) {
                failures += r->succeeded() ? 0 : 1;
            }
        }
        state.SetItemsProcessed(state.iterations() * batch);
        state.counters["failures"] = static_cast<double>(failures);
    }
}
BENCHMARK(BM_LoopbackGetBatch)->Arg(1)->Arg(32)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Frame cost of polling transfers that are connected and waiting for an answer.
void BM_FramePollWithWaitingRequests(benchmark::State& state) {
    engine::log::SetPrinting(false);
    BenchServer server;
    {
        engine::World world;
        auto& net = world.Service<engine::Net>();
        net.defaults().timeoutSeconds = 600;
        std::vector<std::shared_ptr<engine::WebRequest>> requests;
        for (int64_t i = 0; i < state.range(0); ++i) {
            requests.push_back(net.Get(server.Url("/hang")));
        }
        for (int i = 0; i < 20; ++i) {
            world.RunFrame(0.02);  // let the connections open
        }
        for (auto _ : state) {
            world.RunFrame(0.02);
        }
        for (auto& r : requests) {
            r->Abort();
        }
        world.RunFrame(0.02);
    }
}
BENCHMARK(BM_FramePollWithWaitingRequests)->Arg(6)->Unit(benchmark::kMicrosecond);

}  // namespace
