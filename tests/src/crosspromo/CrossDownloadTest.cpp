// One archive download on its worker thread against servers that behave and
// servers that do not: the file ends whole or the download reports nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/WorkerInbox.h"
#include "engine/core/World.h"
#include "engine/net/Net.h"
#include "src/crosspromo/CrossDownload.h"
#include "tests/src/crosspromo/CrossFixture.h"

namespace reef::test {
namespace {

// Drives CrossDownload against a loopback server that answers in one of five ways, and checks what
// is left on disk. Install registers the chosen behaviour, Download puts an optional partial file
// in the sandbox, runs one download to its end and returns a Result, and the tests compare that
// Result with kArchive. The GET counter is atomic because server threads raise it while the test
// thread reads it. The order inside Download matters: the server and the partial file must be
// ready before the download is constructed, and the inbox is drained only after it is destroyed.
const std::string kArchive = "0123456789abcdefghij";  // 20 bytes

// How a test server answers HEAD and GET for /a.zip.
enum class Serves { Ranges, WholeBody, NoLength, TooMuch, WrongOffset };

void Install(httplib::Server& server, Serves serves, std::atomic<int>& gets) {
    // cpp-httplib routes HEAD requests to Get handlers too, so the method is checked before
    // counting; otherwise a mere question about the size would look like a fetch.
    server.Get("/a.zip", [serves, &gets](const httplib::Request& req, httplib::Response& res) {
        if (req.method == "GET") {
            ++gets;
        }
        switch (serves) {
            case Serves::Ranges:
                // cpp-httplib honours Range itself for content it knows the length of.
                res.set_content(kArchive, "application/zip");
                return;
            case Serves::WholeBody:
                // 200 and everything, whatever was asked.
                res.set_content_provider("application/zip", [](size_t, httplib::DataSink& sink) {
                    sink.write(kArchive.data(), kArchive.size());
                    sink.done();
                    return true;
                });
                // The provider carries no size, so the 20 bytes are announced by hand; this is
                // what separates this case from NoLength.
                res.set_header("Content-Length", std::to_string(kArchive.size()));
                return;
            case Serves::NoLength:
                res.set_chunked_content_provider("application/zip", [](size_t, httplib::DataSink& sink) {
                    sink.write(kArchive.data(), kArchive.size());
                    sink.done();
                    return true;
                });
                return;
            case Serves::TooMuch:
            case Serves::WrongOffset: {
                // HEAD and plain GET get honest answers, so only a resumed request goes wrong and
                // a retry without Range can still succeed.
                if (req.method == "HEAD" || !req.has_header("Range")) {
                    res.set_content(kArchive, "application/zip");
                    return;
                }
                // A 206 with more than the rest, or one that starts somewhere else.
                const bool tooMuch = serves == Serves::TooMuch;
                // The numbers assume the partial "0123": the remaining 16 bytes plus 11 extra make
                // 27, which is the span 4-30 in the header below, against a stated total of 20.
                const std::string part = tooMuch ? kArchive.substr(4) + "EXTRA-BYTES" : kArchive;
                res.status = 206;
                res.set_header("Content-Range", tooMuch ? "bytes 4-30/20" : "bytes 0-19/20");
                // The part is captured by value because the provider runs after this handler has
                // returned and its locals are gone.
                res.set_content_provider("application/zip", [part](size_t, httplib::DataSink& sink) {
                    sink.write(part.data(), part.size());
                    sink.done();
                    return true;
                });
                return;
            }
        }
    });
}

class CrossDownloadTest : public CrossFixture {
protected:
    struct Result {
        bool calledBack = false;
        std::string file;
        int gets = 0;
    };

    Result Download(Serves serves, const std::string& partial) {
        nettest::LoopbackServer server;
        std::atomic<int> gets = 0;
        Install(server.server, serves, gets);
        server.Start();
        const fs::path file = sandbox / "a.zip";
        fs::create_directories(sandbox);
        // The sandbox is shared by all cases of a test, so a fresh download has to clear the file
        // an earlier case may have left.
        if (partial.empty()) {
            fs::remove(file);
        } else {
            WriteBytes(file, partial);
        }
        engine::World world;
        auto& inbox = world.Service<engine::WorkerInbox>();
        bool calledBack = false;
        {
            CrossDownload download(server.Url("/a.zip"), file, true, [&] { calledBack = true; },
                                   {engine::BlockingClient(world.Service<engine::Net>()), &inbox, 1 << 20});
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!download.finished() && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            // EXPECT rather than ASSERT, since a fatal assertion returns void and cannot be used
            // in a function that returns a Result.
            EXPECT_TRUE(download.finished());
            EXPECT_EQ(download.isDone(), download.progress() == 1.0f);
        }
        // Reading calledBack before this could miss a callback still waiting in the inbox. The
        // flag is declared outside the block above so that it outlives both the download and the
        // drain.
        inbox.Drain();
        return {calledBack, ReadBytes(file), gets.load()};
    }
};

TEST_F(CrossDownloadTest, TheFileEndsWholeOrTheDownloadReportsNothing) {
    struct Case {
        const char* what;
        Serves serves;
        std::string partial;
        bool whole;
        std::string fileAfter;  // when not whole
    };
    // An empty fileAfter stands for a missing file as well as an empty one, because ReadBytes
    // gives "" for both. The fifth case starts with 24 bytes against an archive of 20, so resuming
    // at its end is impossible.
    const Case cases[] = {
        {"a fresh download", Serves::Ranges, "", true, ""},
        {"a server that honours the range continues the part", Serves::Ranges, "0123", true, ""},
        {"a server that ignores the range starts the file again", Serves::WholeBody, "0123", true, ""},
        {"a 206 that starts elsewhere is fetched whole", Serves::WrongOffset, "0123", true, ""},
        {"a file longer than the archive is fetched again", Serves::Ranges, kArchive + "junk", true, ""},
        // Without a size nothing can tell a finished file from a cut one.
        {"a server that gives no length", Serves::NoLength, "0123", false, "0123"},
        // More than announced: what arrived cannot be trusted, the next start begins at 0.
        {"a server that sends too much", Serves::TooMuch, "0123", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = Download(c.serves, c.partial);
        EXPECT_EQ(r.calledBack, c.whole);
        EXPECT_EQ(r.file, c.whole ? kArchive : c.fileAfter);
        EXPECT_LE(r.file.size(), kArchive.size());
    }
}

// The file already has all 20 bytes, so the callback must come without a single GET; HEAD requests
// are not counted.
TEST_F(CrossDownloadTest, AFileAlreadyWholeIsNotFetchedAgain) {
    const Result r = Download(Serves::Ranges, kArchive);
    EXPECT_TRUE(r.calledBack);
    EXPECT_EQ(r.gets, 0);
}

}  // namespace
}  // namespace reef::test
