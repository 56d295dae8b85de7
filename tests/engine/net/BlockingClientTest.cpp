// Requests made on a worker thread against a real HTTP server on 127.0.0.1.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/World.h"
#include "engine/net/BlockingClient.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/engine/net/NetTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

using engine::BlockingClient;
using engine::DownloadMode;
using engine::WebError;
using engine::WebRequest;
using engine::WebRequestOptions;
using nettest::ReadFile;

// Checks a client whose Send() carries a whole transfer on the calling thread and hands back the
// ended request. The fixture registers its handlers, starts the loopback server and builds the
// client on the world's Net service. Each test then sends from a second thread and joins it before
// reading the result, so the join is the only synchronisation the request needs. Between them the
// tests cover progress reports, stopping through a shared flag, and the size limit on a resumed
// file.
const std::string kDigits = "0123456789";

class BlockingClientTest : public ::testing::Test {
protected:
    BlockingClientTest() {
        http.server.Get("/digits", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kDigits, "application/octet-stream");
        });
        http.server.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            http.Stall();
            res.set_content("late", "text/plain");
        });
        http.Start();
        dir = reef::test::TestTempDir("blocking");
    }
    ~BlockingClientTest() override { reef::test::RemoveTestTempDir(dir); }

    // Runs the request on a thread of its own, as the background downloads do.
    std::shared_ptr<WebRequest> SendOnWorker(const WebRequestOptions& options,
                                             const engine::TransferControl& control = {}) {
        // Written by the worker through a reference. The join makes that write visible here and
        // ends the thread before this local goes away.
        std::shared_ptr<WebRequest> result;
        std::thread worker([&] { result = client.Send(options, control); });
        worker.join();
        return result;
    }

    // Members end in reverse order, so the client goes first, then the world whose service it
    // uses, and the server last.
    nettest::LoopbackServer http;
    engine::World world;
    BlockingClient client{world.Service<engine::Net>()};
    std::filesystem::path dir;
};

TEST_F(BlockingClientTest, AnswersOnTheWorkerWithProgress) {
    WebRequestOptions o;
    o.url = http.Url("/digits");
    int64_t lastBytes = 0;
    long lastCode = 0;
    engine::TransferControl control;
    // Each report overwrites the one before, so after the join the locals hold the final one: all
    // 10 bytes and status 200.
    control.onProgress = [&](const engine::TransferProgress& p) {
        lastBytes = p.bodyBytes;
        lastCode = p.responseCode;
    };
    auto request = SendOnWorker(o, control);
    ASSERT_TRUE(request->succeeded()) << request->errorText();
    EXPECT_EQ(request->body(), kDigits);
    EXPECT_EQ(lastBytes, 10);
    EXPECT_EQ(lastCode, 200);
}

TEST_F(BlockingClientTest, StopFlagEndsAStalledTransfer) {
    std::atomic<bool> stop = false;
    WebRequestOptions o;
    o.url = http.Url("/stall");
    std::shared_ptr<WebRequest> request;
    const auto start = std::chrono::steady_clock::now();
    std::thread worker([&] { request = client.Send(o, {&stop, {}}); });
    // Gives the request time to reach the stalled handler, so that the flag is raised in
    // mid-transfer.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    stop = true;
    worker.join();
    // Released only after the join, since an earlier release would let "late" arrive and the
    // request could end normally.
    http.ReleaseStalls();
    EXPECT_EQ(request->error(), WebError::Aborted) << request->errorText();
    // curl looks at the flag about once a second while nothing arrives.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(BlockingClientTest, DownloadFileNeverGrowsPastItsLimit) {
    struct Case {
        int64_t maxFileBytes;
        WebError error;
        size_t atMost;
    };
    // The file starts with 4 bytes and the range brings 6 more. The total of 10 just fits the
    // first limit and passes the second.
    for (const Case& c : {Case{10, WebError::None, 10}, Case{8, WebError::TooLarge, 8}}) {
        SCOPED_TRACE(c.maxFileBytes);
        const auto file = dir / ("v" + std::to_string(c.maxFileBytes) + ".zip");
        std::ofstream(file, std::ios::binary) << "0123";
        WebRequestOptions o;
        o.url = http.Url("/digits");
        o.range = engine::ByteRange{4, std::nullopt};
        o.downloadFile = file;
        o.downloadMode = DownloadMode::Append;
        o.maxFileBytes = c.maxFileBytes;
        auto request = SendOnWorker(o);
        EXPECT_EQ(request->error(), c.error) << request->errorText();
        // An upper bound only: how many of the new bytes are kept before the limit is hit is left
        // open.
        EXPECT_LE(ReadFile(file).size(), c.atMost);
        EXPECT_TRUE(ReadFile(file).starts_with("0123"));
    }
}

}  // namespace
