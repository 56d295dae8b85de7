// Web requests against a real HTTP server on 127.0.0.1, polled by the frame loop.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/Net.h"
#include "engine/net/Url.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/engine/net/NetTestSupport.h"

namespace {

using engine::DownloadMode;
using engine::HttpMethod;
using engine::WebError;
using engine::WebRequest;
using engine::WebRequestOptions;
using engine::WebRequestState;
using nettest::ReadFile;
using nettest::RunFramesUntil;
using nettest::RunUntilDone;
using nettest::WriteFile;

// Exercises the Net service from sending a request to its end, against handlers that give good,
// late, oversized, redirected or inconsistent answers. The fixture registers the handlers, starts
// the server and takes Net from its world. Requests move on only while a world runs frames, so a
// test usually passes its request to Run(), which turns frames until it is done, and then checks
// state, error, body or file. Tests about timing, aborting or lifetime turn the frames themselves.
// The URL helpers are checked at the end without a server.
const std::string kDigits = "0123456789";

void SendWholeDigits(httplib::Response& res) {
    // A chunked answer carries no Content-Length, and the provider sends all ten digits whatever
    // range was asked for.
    res.set_chunked_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
        sink.write(kDigits.data(), kDigits.size());
        sink.done();
        return true;
    });
}

class NetTest : public ::testing::Test {
protected:
    NetTest() {
        auto& s = http.server;
        s.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("X-Reply", "鱼");
            // A request without X-Token gets a bare "token=", which the routine test below relies
            // on.
            res.set_content("token=" + req.get_header_value("X-Token"), "text/plain; charset=utf-8");
        });
        s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            // Request headers are sent back as reply headers, so a test can check what really
            // reached the server.
            res.set_header("X-Seen-Type", req.get_header_value("Content-Type"));
            res.set_header("X-Seen-Expect", req.has_header("Expect") ? "yes" : "no");
            res.set_content(req.body, "application/octet-stream");
        });
        s.Get("/digits", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kDigits, "application/octet-stream");
        });
        // Answers 200 with the whole resource whatever Range asked for.
        s.Get("/digits-no-ranges", [](const httplib::Request&, httplib::Response& res) {
            // Set by hand because httplib picks 206 itself when a request has a Range header. The
            // next handler leaves the status alone to get just that.
            res.status = 200;
            SendWholeDigits(res);
        });
        // Says 206 but sends everything, with no Content-Range.
        s.Get("/digits-bogus-206",
              [](const httplib::Request&, httplib::Response& res) { SendWholeDigits(res); });
        s.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            // The number in the path becomes both the status and the text of the body, so one
            // handler serves every status case.
            res.status = std::stoi(req.matches[1]);
            res.set_content("code " + std::string(req.matches[1]), "text/plain");
        });
        s.Get(R"(/n/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("reply " + std::string(req.matches[1]), "text/plain");
        });
        s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(100000, 'x'), "application/octet-stream");
        });
        s.Get("/big-404", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content(std::string(100000, 'e'), "text/html");
        });
        // No Content-Length: the cap has to be enforced while bytes arrive.
        s.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
                const std::string block(4096, 'y');
                // 25 blocks of 4096 bytes make 102400, so a cap of 10000 is passed within the
                // third block, at 12288.
                for (int i = 0; i < 25; ++i) {
                    // The write fails once the client has hung up, as it does when a cap ends the
                    // transfer. Returning false stops the provider.
                    if (!sink.write(block.data(), block.size())) {
                        return false;
                    }
                }
                sink.done();
                return true;
            });
        });
        // Holds the answer back until the stalls are released or 10 seconds pass. The server's
        // destructor releases them, so a handler still waiting does not hold up the end of a test.
        auto stall = [this](const httplib::Request&, httplib::Response& res) {
            http.Stall();
            res.set_content("late", "text/plain");
        };
        s.Get("/stall", stall);
        s.Post("/stall", stall);
        s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            // Long enough for a test to destroy the waiting object first, yet the answer comes
            // without any release.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            res.set_content("slow", "text/plain");
        });
        s.Get("/to-http", [this](const httplib::Request&, httplib::Response& res) {
            // The URL is built when the request arrives, because the port is not known until
            // Start() has bound it.
            res.set_redirect(http.Url("/hello"));
        });
        // Comes last, since handlers have to be registered before the server listens.
        http.Start();
    }

    std::shared_ptr<WebRequest> Run(std::shared_ptr<WebRequest> request) {
        // A request that never ends is recorded as a failure but still returned, so the caller's
        // own checks run on it as well.
        EXPECT_TRUE(RunUntilDone(world, request)) << request->where() << " never ended";
        return request;
    }

    std::filesystem::path TempFile(const std::string& name) {
        // The process id and test name keep tests that run side by side out of each other's files.
        const auto dir = std::filesystem::temp_directory_path() /
                         ("reef_net_" + std::to_string(::getpid()) + "_" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        // Repeated calls in one test store the same folder again. That is harmless, as removing a
        // folder that is already gone is not an error.
        dirs_.push_back(dir);
        return dir / name;
    }

    ~NetTest() override {
        for (const auto& dir : dirs_) {
            // The overload with an error code does not throw on a file system error, which in a
            // destructor would end the program.
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    }

    // Declared first so it ends last: the client's connections close before the server stops.
    nettest::LoopbackServer http;
    engine::World world;
    // Initialised from the world, so it has to stay declared after it.
    engine::Net& net = world.Service<engine::Net>();

private:
    std::vector<std::filesystem::path> dirs_;
};

TEST_F(NetTest, GetReturnsStatusHeadersAndBody) {
    auto request = Run(net.Get(http.Url("/hello"), {{"X-Token", "abc"}}));
    ASSERT_EQ(request->state(), WebRequestState::Done) << request->errorText();
    EXPECT_TRUE(request->succeeded());
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->body(), "token=abc");
    EXPECT_EQ(request->header("x-reply"), "鱼");  // names compare without case
    EXPECT_EQ(request->header("Content-Type"), "text/plain; charset=utf-8");
    // A missing header is an empty optional, which keeps it apart from a header sent with an empty
    // value.
    EXPECT_FALSE(request->header("X-Missing").has_value());
    EXPECT_EQ(request->error(), WebError::None);
}

TEST_F(NetTest, PostSendsRawBodyAndHeaders) {
    // Large enough that curl would otherwise ask for "100 Continue" first.
    const std::string body = R"({"event":{"name":"启动游戏","value":0}})" + std::string(2000, ' ');
    auto request = Run(net.Post(http.Url("/echo"), body, {{"Content-Type", "application/json"}}));
    ASSERT_TRUE(request->succeeded()) << request->errorText();
    EXPECT_EQ(request->body(), body);
    EXPECT_EQ(request->header("X-Seen-Type"), "application/json");
    EXPECT_EQ(request->header("X-Seen-Expect"), "no");
}

TEST_F(NetTest, HeadGivesTheSizeWithoutABody) {
    auto request = Run(net.Head(http.Url("/big")));
    ASSERT_TRUE(request->succeeded()) << request->errorText();
    // httplib answers HEAD through the GET handler and leaves the body out, so the length can only
    // come from the Content-Length header.
    EXPECT_EQ(request->contentLength(), 100000);
    EXPECT_TRUE(request->body().empty());
}

TEST_F(NetTest, ErrorStatusesAreAnswersWithTheirBodies) {
    struct Case {
        int status;
        bool succeeded;
    };
    // An error status still ends as Done, because the server did answer; only succeeded() tells it
    // apart. 201 shows that success is not limited to 200.
    for (const Case& c : {Case{404, false}, Case{500, false}, Case{201, true}}) {
        SCOPED_TRACE(c.status);
        auto request = Run(net.Get(http.Url("/status/" + std::to_string(c.status))));
        EXPECT_EQ(request->state(), WebRequestState::Done);
        EXPECT_EQ(request->responseCode(), c.status);
        EXPECT_EQ(request->succeeded(), c.succeeded);
        EXPECT_EQ(request->body(), "code " + std::to_string(c.status));
    }
}

TEST_F(NetTest, RangedGetReportsWhetherTheServerHonouredIt) {
    struct Case {
        const char* path;
        engine::ByteRange range;
        long status;
        std::string body;
        bool honoured;
    };
    // Both ends of a range count, so 2 to 5 gives the four digits "2345", and a range without an
    // end runs to the last digit. The last case shows that a 206 status alone is not enough to
    // count as honoured.
    const Case cases[] = {
        {"/digits", {4, std::nullopt}, 206, "456789", true},
        {"/digits", {2, 5}, 206, "2345", true},
        {"/digits-no-ranges", {4, std::nullopt}, 200, kDigits, false},
        {"/digits-bogus-206", {4, std::nullopt}, 206, kDigits, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " from " + std::to_string(c.range.first));
        WebRequestOptions o;
        o.url = http.Url(c.path);
        o.range = c.range;
        auto request = Run(net.Send(o));
        ASSERT_EQ(request->state(), WebRequestState::Done) << request->errorText();
        EXPECT_EQ(request->responseCode(), c.status);
        EXPECT_EQ(request->body(), c.body);
        EXPECT_EQ(request->rangeHonoured(), c.honoured);
    }
}

TEST_F(NetTest, AppendDownloadResumesOnlyWhenTheRangeIsHonoured) {
    struct Case {
        const char* path;
        WebError error;
        std::string file;
    };
    // In the first case the file holds "0123" and the range from 4 adds "456789", which makes up
    // the full ten digits.
    const Case cases[] = {
        {"/digits", WebError::None, kDigits},
        // The whole resource must not be appended to what was there ("0123" + "0123456789").
        {"/digits-no-ranges", WebError::None, kDigits},
        // A 206 that cannot be placed in the file leaves the partial file for the next try.
        {"/digits-bogus-206", WebError::RangeMismatch, "0123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Skips the leading slash: joining an absolute path would replace the temporary folder
        // instead of adding to it.
        const auto file = TempFile(std::string(c.path + 1) + ".zip");
        WriteFile(file, "0123");
        WebRequestOptions o;
        o.url = http.Url(c.path);
        o.range = engine::ByteRange{4, std::nullopt};
        o.downloadFile = file;
        o.downloadMode = DownloadMode::Append;
        auto request = Run(net.Send(o));
        EXPECT_EQ(request->error(), c.error) << request->errorText();
        EXPECT_EQ(ReadFile(file), c.file);
        // Bytes meant for the file are not kept in memory too, and this holds for the mismatch as
        // well.
        EXPECT_TRUE(request->body().empty());
    }
}

TEST_F(NetTest, ReplaceDownloadTouchesTheFileOnlyOnSuccess) {
    const auto file = TempFile("icons.zip");
    auto part = file;
    // Appends to the name without a separator, giving "icons.zip.part" beside the target.
    part += ".part";
    WriteFile(file, "old");

    // The calls below share one target file and their order matters: "old" has to survive two
    // failed downloads before the good one replaces it. A cap of 0 does not mean zero bytes, as
    // the ten digits get through with it.
    auto download = [&](const std::string& path, int64_t cap) {
        WebRequestOptions o;
        o.url = http.Url(path);
        o.downloadFile = file;
        o.maxResponseBytes = cap;
        return Run(net.Send(o));
    };

    auto missing = download("/status/404", 0);
    EXPECT_EQ(missing->responseCode(), 404);
    EXPECT_EQ(missing->body(), "code 404");  // an error page stays in memory
    EXPECT_EQ(ReadFile(file), "old");

    auto tooBig = download("/big-chunked", 10000);
    EXPECT_EQ(tooBig->error(), WebError::TooLarge);
    EXPECT_EQ(ReadFile(file), "old");
    // The aborted download must not leave its partial data behind either.
    EXPECT_FALSE(std::filesystem::exists(part));

    auto fine = download("/digits", 0);
    ASSERT_TRUE(fine->succeeded()) << fine->errorText();
    EXPECT_EQ(ReadFile(file), kDigits);
    EXPECT_FALSE(std::filesystem::exists(part));
}

TEST_F(NetTest, DownloadIntoAMissingFolderFailsWithTheFileNamed) {
    WebRequestOptions o;
    o.url = http.Url("/digits");
    // TempFile() creates its own folder, so "no-such-folder" is the only missing part of the path.
    o.downloadFile = TempFile("x").parent_path() / "no-such-folder" / "v.zip";
    auto request = Run(net.Send(o));
    EXPECT_EQ(request->state(), WebRequestState::Failed);
    EXPECT_EQ(request->error(), WebError::File);
    EXPECT_NE(request->errorText().find("no-such-folder"), std::string::npos) << request->errorText();
}

TEST_F(NetTest, SizeCapAbortsWithAClearError) {
    struct Case {
        const char* path;
        bool download;
    };
    // A download gets the larger file cap, but an error page answering it is
    // held in memory and so is held to the memory cap.
    net.defaults().maxMemoryBytes = 10000;
    // 1048576 bytes is well above the 100000 of the error page, so only the memory cap can stop
    // that case.
    net.defaults().maxFileBytes = 1 << 20;
    for (const Case& c : {Case{"/big", false}, Case{"/big-chunked", false}, Case{"/big-404", true}}) {
        SCOPED_TRACE(c.path);
        // No cap is set on the request itself, so the defaults changed above are the ones that
        // apply.
        WebRequestOptions o;
        o.url = http.Url(c.path);
        if (c.download) {
            o.downloadFile = TempFile("page.zip");
        }
        auto request = Run(net.Send(o));
        EXPECT_EQ(request->state(), WebRequestState::Failed);
        EXPECT_EQ(request->error(), WebError::TooLarge);
        // What arrived before the cap was hit is dropped, so a caller cannot take a cut-off body
        // for a whole one.
        EXPECT_TRUE(request->body().empty());
        EXPECT_NE(request->errorText().find("10000 bytes"), std::string::npos) << request->errorText();
    }
}

TEST_F(NetTest, ConnectionRefused) {
    // A bound socket that never listens: connecting to it is refused, and no one else can take the port.
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    // Zeroed, so the port is 0 and the system picks a free one at bind. getsockname() then reads
    // back which one it was.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    // The socket stores the port in network byte order, so it is converted before going into the
    // URL.
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/x";

    auto request = Run(net.Get(url));
    ::close(sock);
    EXPECT_EQ(request->state(), WebRequestState::Failed);
    EXPECT_EQ(request->error(), WebError::Connect);
    // No HTTP answer ever came, so there is no status to report.
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_NE(request->errorText().find("GET http://127.0.0.1"), std::string::npos) << request->errorText();
}

TEST_F(NetTest, TotalTimeoutEndsAStalledAnswer) {
    WebRequestOptions o;
    o.url = http.Url("/stall");
    // Far below the 10 seconds the handler may stall, so the timeout is what ends the request.
    o.timeoutSeconds = 0.3;
    auto request = Run(net.Send(o));
    EXPECT_EQ(request->state(), WebRequestState::Failed);
    EXPECT_EQ(request->error(), WebError::Timeout);
    EXPECT_NE(request->errorText().find("timed out"), std::string::npos) << request->errorText();
}

TEST_F(NetTest, RedirectToPlainHttpIsRefused) {
    // The redirect leads to /hello on this same server, which would answer. The failure therefore
    // comes from refusing the redirect and not from a broken target.
    auto request = Run(net.Get(http.Url("/to-http")));
    EXPECT_EQ(request->state(), WebRequestState::Failed);
    EXPECT_EQ(request->error(), WebError::RedirectRefused);
    EXPECT_TRUE(request->body().empty());
}

TEST_F(NetTest, UnusableRequestsFailAtOnceWithoutTouchingTheNetwork) {
    struct Case {
        const char* what;
        WebRequestOptions options;
    };
    // Starts from a request that would work and applies a single change, so each failure can be
    // put down to that change.
    auto with = [&](auto change) {
        WebRequestOptions o;
        o.url = http.Url("/hello");
        change(o);
        return o;
    };
    const Case cases[] = {
        {"ftp scheme", with([](WebRequestOptions& o) { o.url = "ftp://127.0.0.1/file"; })},
        {"file scheme", with([](WebRequestOptions& o) { o.url = "file:///etc/passwd"; })},
        {"no scheme", with([](WebRequestOptions& o) { o.url = "127.0.0.1/hello"; })},
        {"line break in a header value", with([](WebRequestOptions& o) {
             // Sent as it stands, the line break would end X-Id and begin a second header named
             // X-Admin.
             o.headers = {{"X-Id", "a\r\nX-Admin: 1"}};
         })},
        {"colon in a header name", with([](WebRequestOptions& o) {
             // On the wire this would read "X-Id: 1: a", a header named X-Id with another value
             // than the one given.
             o.headers = {{"X-Id: 1", "a"}};
         })},
        {"negative range", with([](WebRequestOptions& o) {
             o.range = engine::ByteRange{-5, std::nullopt};
         })},
        {"backwards range", with([](WebRequestOptions& o) {
             // The last byte lies before the first, so the range covers nothing.
             o.range = engine::ByteRange{8, 2};
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No frame runs between sending and checking, so the failure has to be set by the time
        // Send() returns.
        auto request = net.Send(c.options);
        EXPECT_EQ(request->state(), WebRequestState::Failed);
        EXPECT_EQ(request->error(), WebError::InvalidRequest);
        EXPECT_FALSE(request->errorText().empty());
    }
    // Refused requests are not counted as in flight, so nothing is left for a later frame to
    // finish.
    EXPECT_EQ(net.inFlight(), 0u);
}

TEST_F(NetTest, ManyConcurrentRequestsArePolledByTheFrameLoop) {
    constexpr int kCount = 40;
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (int i = 0; i < kCount; ++i) {
        // Each path carries its index, so a reply handed to the wrong request would show up in the
        // bodies below.
        requests.push_back(net.Get(http.Url("/n/" + std::to_string(i))));
    }
    EXPECT_EQ(net.inFlight(), static_cast<size_t>(kCount));
    // Nothing ends outside a frame: requests move on in the frame's input phase.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The wait is ample for a reply over loopback, yet the request must not be done before a frame
    // has run.
    EXPECT_FALSE(requests.front()->done());

    ASSERT_TRUE(RunFramesUntil(world, [&] {
        return std::all_of(requests.begin(), requests.end(), [](const auto& r) { return r->done(); });
    }));
    // Requests may finish in any order; the check goes by index and so does not depend on it.
    for (int i = 0; i < kCount; ++i) {
        ASSERT_TRUE(requests[i]->succeeded()) << i << ": " << requests[i]->errorText();
        EXPECT_EQ(requests[i]->body(), "reply " + std::to_string(i));
    }
    EXPECT_EQ(net.inFlight(), 0u);
}

TEST_F(NetTest, AbortEndsARequestAtTheNextFrame) {
    auto request = net.Get(http.Url("/stall"));
    // Gives the transfer a frame to get under way, so the abort meets a request in progress.
    world.RunFrame(0.02);
    request->Abort();
    // Frames are run by hand here, because Run() would also accept an abort that took several of
    // them.
    world.RunFrame(0.02);
    EXPECT_EQ(request->state(), WebRequestState::Failed);
    EXPECT_EQ(request->error(), WebError::Aborted);
    EXPECT_EQ(net.inFlight(), 0u);
}

TEST_F(NetTest, LogLinesCarryNoQueryHeaderOrBody) {
    // Has to exist before the request is sent, or lines logged while sending would be missed.
    engine::LogCapture capture;
    WebRequestOptions o;
    o.method = HttpMethod::Post;
    // The query, the header and the body all contain "SECRET", so a single search covers the three
    // of them.
    o.url = http.Url("/stall?ifa=SECRET-QUERY");
    o.headers = {{"X-Id", "SECRET-HEADER"}};
    o.body = "SECRET-BODY";
    // Forces a failure, which is what brings about the warning expected below.
    o.timeoutSeconds = 0.2;
    auto request = Run(net.Send(o));
    ASSERT_EQ(request->state(), WebRequestState::Failed);
    // Without at least one line naming the path, the loop below could pass on an empty log.
    ASSERT_GE(capture.Count(engine::LogLevel::Warning, "/stall"), 1);
    for (const auto& entry : capture.entries()) {
        EXPECT_EQ(entry.message.find("SECRET"), std::string::npos) << entry.message;
    }
    EXPECT_EQ(request->where().find("SECRET"), std::string::npos);
}

// --- routines ---------------------------------------------------------------

struct Fetcher : engine::Component {
    std::string url;
    // Weak, so the component does not prolong the request's life and a test can see when the last
    // owner lets go.
    std::weak_ptr<WebRequest> sent;
    // -1 means no answer yet. A refused connection reports 0, so a wait for any other value than
    // -1 ends on that failure too.
    long status = -1;
    std::string body;
    // Sends the request, notes it in `sent`, then suspends until it ends and copies out the
    // results. The strong reference lives in the coroutine frame and goes when the frame is
    // destroyed. The results are written to this component, so the routine must not resume once
    // the component is gone.
    engine::Routine Fetch() {
        auto request = world().Service<engine::Net>().Get(url);
        sent = request;
        co_await engine::WaitForRequest(request);
        // Nothing suspends between these two assignments, so a test that sees the status change
        // between frames finds the body filled in as well.
        status = request->responseCode();
        body = request->body();
    }
};

TEST_F(NetTest, RoutineAwaitsTheAnswer) {
    auto* fetcher = world.CreateGameObject("fetcher")->AddComponent<Fetcher>();
    // Set before Fetch() is called, because the routine reads the URL when it sends.
    fetcher->url = http.Url("/hello");
    fetcher->StartCoroutine(fetcher->Fetch());
    ASSERT_TRUE(RunFramesUntil(world, [&] { return fetcher->status != -1; }));
    EXPECT_EQ(fetcher->status, 200);
    // The routine sends no X-Token, so the server has nothing to put after the equals sign.
    EXPECT_EQ(fetcher->body, "token=");
}

TEST_F(NetTest, RequestOutlivesTheObjectThatAwaitedIt) {
    auto* go = world.CreateGameObject("fetcher");
    auto* fetcher = go->AddComponent<Fetcher>();
    fetcher->url = http.Url("/slow");
    fetcher->StartCoroutine(fetcher->Fetch());
    // Copied before the component is destroyed. It is already set here without a frame having run,
    // so starting the routine takes it as far as its first wait.
    std::weak_ptr<WebRequest> sent = fetcher->sent;
    ASSERT_FALSE(sent.expired());

    world.Destroy(go);
    world.RunFrame(0.02);
    // The routine died with its owner; the service still carries the request to its end.
    ASSERT_FALSE(sent.expired());
    // The test holds only a weak reference, so expiry means that the service has finished with the
    // request and dropped it.
    EXPECT_TRUE(RunFramesUntil(world, [&] { return sent.expired(); }));
    EXPECT_EQ(net.inFlight(), 0u);
}

TEST_F(NetTest, RequestOutlivesTheWorld) {
    // Declared outside the block so that the request can be examined after its world has ended.
    std::shared_ptr<WebRequest> request;
    {
        engine::World other;
        // Uses a world of its own, because the fixture's world lives until the test is over.
        request = other.Service<engine::Net>().Get(http.Url("/stall"));
        other.RunFrame(0.02);
    }
    // No frame runs after the block, so ending the world must itself have brought the request to
    // its final state.
    EXPECT_EQ(request->state(), WebRequestState::Failed);
    EXPECT_EQ(request->error(), WebError::Aborted);
}

// --- URL helpers ------------------------------------------------------------

TEST(UrlTest, EncodeAndRedact) {
    // A space becomes %20 and not a plus sign, and é is escaped as its two UTF-8 bytes, C3 and A9.
    // The marks ~ - . _ stay as they are.
    EXPECT_EQ(engine::UrlEncode("a b&c=d/é~-._"), "a%20b%26c%3Dd%2F%C3%A9~-._");
    struct Case {
        const char* url;
        const char* forLog;
    };
    // Host, port and path are kept, while user info, query and fragment are cut. Text that does
    // not parse is replaced as a whole, so none of it reaches the log.
    const Case cases[] = {
        {"http://h.example:8080/adjust/cache?ifa=1&app=x#frag", "http://h.example:8080/adjust/cache"},
        {"https://user:pw@h.example/event/", "https://h.example/event/"},
        {"not a url", "<malformed URL>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::UrlForLog(c.url), c.forLog) << c.url;
    }
}

}  // namespace
