// HTTPS on 127.0.0.1 with certificates made by the test: verification is
// always on, so only a server the client's CA file vouches for is accepted.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/World.h"
#include "engine/net/Net.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/engine/net/NetTestSupport.h"
#include "tests/engine/net/TestCertificates.h"

namespace {

using engine::WebError;
using engine::WebRequest;
using engine::WebRequestState;
using nettest::Credential;
using nettest::LoopbackServer;

// Makes a private CA and two server certificates signed by it, and leaves the CA's certificate in
// a file a client can be pointed at. Each test starts its own servers and names that file through
// SetTrustedCaFile itself, so the fixture alone grants no trust.
class NetTlsTest : public ::testing::Test {
protected:
    NetTlsTest() {
        // The process id keeps test processes that run at the same time from overwriting or
        // deleting each other's file.
        caFile =
            std::filesystem::temp_directory_path() / ("reef_net_ca_" + std::to_string(::getpid()) + ".pem");
        // Members are built before this body runs, so ca is ready here. Only its certificate goes
        // to disk; the key stays in memory.
        EXPECT_TRUE(nettest::WritePem(ca, caFile));
    }
    ~NetTlsTest() override {
        std::error_code ec;
        std::filesystem::remove(caFile, ec);
    }

    // An HTTPS server presenting `credential`, with a /hello page and a redirect loop.
    std::unique_ptr<LoopbackServer> StartHttps(const Credential& credential) {
        auto https = std::make_unique<LoopbackServer>(credential.cert.get(), credential.key.get());
        https->server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("secure", "text/plain");
        });
        // The raw pointer stays good after the return, because moving the unique_ptr does not move
        // the server it owns. The URL is asked for per request, since the server has not been
        // started yet.
        LoopbackServer* self = https.get();
        https->server.Get("/loop", [self](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(self->Url("/loop"));
        });
        https->Start();
        return https;
    }

    std::shared_ptr<WebRequest> Run(std::shared_ptr<WebRequest> request) {
        EXPECT_TRUE(nettest::RunUntilDone(world, request)) << request->where() << " never ended";
        return request;
    }

    // Must stay declared ahead of the two certificates below: members are initialised in this
    // order, and both are signed with its key.
    Credential ca = nettest::MakeAuthority("reef test CA");
    Credential goodCert = nettest::MakeServerCertificate(ca, "IP:127.0.0.1,DNS:localhost");
    Credential otherHostCert = nettest::MakeServerCertificate(ca, "DNS:other.example");
    std::filesystem::path caFile;
    // Servers are made inside the tests, before this world, so they end after it.
    std::unique_ptr<LoopbackServer> https;
    std::unique_ptr<LoopbackServer> http;
    engine::World world;
    engine::Net& net = world.Service<engine::Net>();
};

TEST_F(NetTlsTest, OnlyAServerTheCaFileVouchesForIsAccepted) {
    struct Case {
        const char* what;
        const Credential* serverCert;
        bool trustTestCa;
        WebError error;
    };
    // Each later row changes one thing against the first: the trust given to the client, or the
    // name in the certificate.
    const Case cases[] = {
        {"certificate from the trusted CA", &goodCert, true, WebError::None},
        {"CA not in the system store", &goodCert, false, WebError::Tls},
        {"certificate for another host", &otherHostCert, true, WebError::Tls},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto server = StartHttps(*c.serverCert);
        // A world per case, made after its server so its connections close first.
        engine::World caseWorld;
        auto& caseNet = caseWorld.Service<engine::Net>();
        caseNet.SetTrustedCaFile(c.trustTestCa ? caFile : std::filesystem::path());
        auto request = caseNet.Get(server->Url("/hello"));
        ASSERT_TRUE(nettest::RunUntilDone(caseWorld, request));
        EXPECT_EQ(request->error(), c.error) << request->errorText();
        if (c.error == WebError::None) {
            EXPECT_EQ(request->body(), "secure");
        }
    }
}

TEST_F(NetTlsTest, RedirectsMayGoToHttpsButNotForEver) {
    https = StartHttps(goodCert);
    http = std::make_unique<LoopbackServer>();
    // The handler takes its own copy, as it lives on in the server after this local is gone.
    const std::string target = https->Url("/hello");
    http->server.Get("/to-https",
                     [target](const httplib::Request&, httplib::Response& res) { res.set_redirect(target); });
    http->Start();
    net.SetTrustedCaFile(caFile);

    auto upgraded = Run(net.Get(http->Url("/to-https")));
    ASSERT_TRUE(upgraded->succeeded()) << upgraded->errorText();
    EXPECT_EQ(upgraded->body(), "secure");

    // The page redirects to itself, so only the client's limit on redirects can end this request.
    auto loop = Run(net.Get(https->Url("/loop")));
    EXPECT_EQ(loop->state(), WebRequestState::Failed);
    EXPECT_EQ(loop->error(), WebError::TooManyRedirects);
}

}  // namespace
