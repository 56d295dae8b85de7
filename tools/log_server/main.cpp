// A development server for the game's services: answers the event log's
// posts and keeps every request as one JSON line, so a person or a test can
// see what the game sent, and with --cross-media plays the cross-promotion
// server (game list, click reports, archives).
//
//   build/test/tools/log_server/reef_log_server --port 8765 --out requests.jsonl
//       --cross-media build/test/generated/crosspromo
//   reefhunt --set logServerUrl=http://127.0.0.1:8765/event/ --set crossPromoUrl=http://127.0.0.1:8765
#include <httplib.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "tools/log_server/CrossPromoService.h"

namespace {

httplib::Server* gServer = nullptr;

void StopOnSignal(int) {
    if (gServer != nullptr) {
        gServer->stop();
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string host = "127.0.0.1";
    int port = 8765;
    std::string out = "log_server_requests.jsonl";
    CLI::App cli{"reefhunt development log server"};
    cli.add_option("--host", host, "Address to listen on (loopback by default)");
    cli.add_option("--port", port, "Port to listen on");
    cli.add_option("--out", out, "File that receives one JSON line per request");
    std::string crossMedia;
    double crossSeconds = 0;
    cli.add_option("--cross-media", crossMedia,
                   "Serve the cross-promotion list and archives from this folder (games.json and its zips)");
    cli.add_option("--cross-seconds", crossSeconds,
                   "Spread each archive download over this many seconds (to watch or interrupt it)");
    CLI11_PARSE(cli, argc, argv);

    std::ofstream file(out, std::ios::app);
    if (!file) {
        std::fprintf(stderr, "log server: cannot open %s for writing\n", out.c_str());
        return 1;
    }
    std::mutex fileLock;

    httplib::Server server;
    server.set_tcp_nodelay(true);
    auto record = [&](const httplib::Request& req, httplib::Response& res) {
        nlohmann::ordered_json line;
        line["received"] = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
        line["method"] = req.method;
        line["path"] = req.path;
        line["contentType"] = req.get_header_value("Content-Type");
        // Ordered, so the stored line shows the keys in the order the game sent them.
        nlohmann::ordered_json body = nlohmann::ordered_json::parse(req.body, nullptr, false);
        if (body.is_discarded()) {
            line["body"] = req.body;  // kept as text: the game sent something that is not JSON
            line["bodyIsJson"] = false;
        } else {
            line["body"] = body;
        }
        {
            std::lock_guard<std::mutex> lock(fileLock);
            file << line.dump() << '\n';
            file.flush();
        }
        std::printf("%s %s (%zu bytes)\n", req.method.c_str(), req.path.c_str(), req.body.size());
        std::fflush(stdout);
        res.set_content(R"({"code":0})", "application/json");
    };
    // The two endpoints the game posts to; anything else is a 404 so a wrong address shows up at once.
    server.Post(R"(.*/event/)", record);
    server.Post(R"(.*/event/online_time/)", record);

    devserver::CrossPromoService cross;
    if (!crossMedia.empty()) {
        std::string error;
        if (!cross.LoadMedia(crossMedia, error)) {
            std::fprintf(stderr, "log server: %s\n", error.c_str());
            return 1;
        }
        cross.SetArchiveSeconds(crossSeconds);
        cross.Install(server);
        // Clicks are kept with the other requests.
        server.set_logger([&](const httplib::Request& req, const httplib::Response& res) {
            if (req.path.rfind("/adjust/", 0) != 0 && req.path.rfind("/cross/", 0) != 0) {
                return;
            }
            std::printf("%s %s -> %d\n", req.method.c_str(), req.path.c_str(), res.status);
            std::fflush(stdout);
            if (req.path == "/adjust/onelink_click") {
                nlohmann::ordered_json line;
                line["method"] = req.method;
                line["path"] = req.path;
                nlohmann::ordered_json query;
                for (const auto& [key, value] : req.params) {
                    query[key] = value;
                }
                line["query"] = query;
                std::lock_guard<std::mutex> lock(fileLock);
                file << line.dump() << '\n';
                file.flush();
            }
        });
    }

    gServer = &server;
    std::signal(SIGINT, StopOnSignal);
    std::signal(SIGTERM, StopOnSignal);
    std::printf("log server: listening on http://%s:%d/ — point the game at http://%s:%d/event/\n",
                host.c_str(), port, host.c_str(), port);
    if (!crossMedia.empty()) {
        std::printf(
            "log server: cross-promotion from %s — run the game with --set crossPromoUrl=http://%s:%d\n",
            crossMedia.c_str(), host.c_str(), port);
    }
    std::fflush(stdout);
    if (!server.listen(host, port)) {
        std::fprintf(stderr, "log server: cannot listen on %s:%d\n", host.c_str(), port);
        return 1;
    }
    return 0;
}
