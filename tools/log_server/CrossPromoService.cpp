/*
 * Answers the cross-promotion requests from memory and keeps a record of them. LoadMedia and
 * AddGame fill the game list and the archive bytes; Install registers the routes whose handlers
 * read both and note each list request, click and archive GET for the accessors to return.
 * Handlers run on the server's threads, so they share one mutex with the setters and accessors,
 * and it is released before an archive is sent. The handlers hold `this`, so the service must stay
 * alive while the server answers.
 */
#include "tools/log_server/CrossPromoService.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace devserver {

namespace fs = std::filesystem;

namespace {

// An empty file still counts as read and gives an empty `out`; only a failed open returns false.
bool ReadWhole(const fs::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

}  // namespace

bool CrossPromoService::LoadMedia(const fs::path& folder, std::string& error) {
    std::string text;
    if (!ReadWhole(folder / "games.json", text)) {
        error = "no games.json in " + folder.string() + " (build the promo_media target)";
        return false;
    }
    // With exceptions turned off, broken JSON gives a discarded value, which is not an array, so
    // bad syntax and a wrong top-level type both end in the error below.
    const auto games = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!games.is_array()) {
        error = (folder / "games.json").string() + " is not a list";
        return false;
    }
    for (const auto& g : games) {
        std::string video, gif;
        const std::string videoName = g.value("video_archive", "");
        const std::string gifName = g.value("gif_archive", "");
        if (!ReadWhole(folder / videoName, video) || !ReadWhole(folder / gifName, gif)) {
            error = "an archive of " + g.value("game_name", "?") + " is missing in " + folder.string();
            return false;
        }
        nlohmann::ordered_json entry = g;
        // The entry is sent to clients as it stands, so the local file names come out; List builds
        // the download addresses from the names passed separately.
        entry.erase("video_archive");
        entry.erase("gif_archive");
        AddGame(entry, videoName, std::move(video), gifName, std::move(gif));
    }
    return true;
}

void CrossPromoService::AddGame(nlohmann::ordered_json entry, const std::string& videoArchive,
                                std::string videoBytes, const std::string& gifArchive, std::string gifBytes) {
    // SetArchive takes the mutex itself, and std::mutex is not recursive, so both calls come
    // before the lock. The order also means a listed game already has its archives.
    SetArchive(videoArchive, std::move(videoBytes));
    SetArchive(gifArchive, std::move(gifBytes));
    std::lock_guard lock(mutex_);
    games_.push_back({std::move(entry), videoArchive, gifArchive});
}

void CrossPromoService::SetArchive(const std::string& name, std::string bytes) {
    std::lock_guard lock(mutex_);
    archives_[name] = std::make_shared<const std::string>(std::move(bytes));
}

void CrossPromoService::SetArchiveSeconds(double seconds) {
    std::lock_guard lock(mutex_);
    archiveSeconds_ = seconds;
}

// Takes no lock: the caller must already hold `mutex_`, as the list route does.
nlohmann::ordered_json CrossPromoService::List(const std::string& base) const {
    nlohmann::ordered_json data = nlohmann::ordered_json::array();
    for (const Game& g : games_) {
        nlohmann::ordered_json entry = g.entry;
        // An address given in the entry wins over the one built from its package name.
        if (!entry.contains("game_download_url")) {
            entry["game_download_url"] =
                "https://play.google.com/store/apps/details?id=" + entry.value("package_name", std::string());
        }
        entry["gif_download_url"] = base + "/cross/files/" + g.gif;
        entry["download_url"] = base + "/cross/files/" + g.video;
        data.push_back(entry);
    }
    nlohmann::ordered_json answer;
    answer["code"] = 0;
    answer["data"] = data;
    return answer;
}

void CrossPromoService::Install(httplib::Server& server) {
    server.Get("/adjust/cache_cross_video", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        ++lists_;
        // The archive addresses reuse the host and port the client asked for, so they lead back
        // here whatever address the server listens on.
        const std::string base = "http://" + req.get_header_value("Host");
        res.set_content(List(base).dump(), "application/json");
    });
    server.Get("/adjust/onelink_click", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        clicks_.push_back({req.get_param_value("ifa"), req.get_param_value("app_name"),
                           req.get_param_value("media_source"), req.get_param_value("os"),
                           req.get_param_value("campaign")});
        res.set_content(R"({"code":0})", "application/json");
    });
    auto archive = [this](const httplib::Request& req, httplib::Response& res) {
        std::shared_ptr<const std::string> bytes;
        double seconds = 0;
        {
            std::lock_guard lock(mutex_);
            auto it = archives_.find(req.matches[1]);
            if (it == archives_.end()) {
                res.status = 404;
                res.set_content("no such archive", "text/plain");
                return;
            }
            // The shared pointer keeps these bytes alive for the whole download, even if
            // SetArchive replaces the archive meanwhile.
            bytes = it->second;
            seconds = archiveSeconds_;
            // HEAD requests reach this handler too; leaving them out keeps size checks out of the
            // GET count.
            if (req.method == "GET") {
                gets_[it->first].push_back(req.get_header_value("Range"));
            }
        }
        // A content provider with a length: cpp-httplib answers HEAD with the
        // size and a Range with 206 and the asked part, as a file server does.
        const size_t total = bytes->size();
        res.set_content_provider(
            total, "application/zip",
            [bytes, seconds, total](size_t offset, size_t length, httplib::DataSink& sink) {
                const size_t block = std::min<size_t>(length, 16 * 1024);
                if (seconds > 0) {
                    // Each block waits for its share of the whole archive: at 10 seconds for 160
                    // KiB, a 16 KiB block waits 1 second, and a request for half the archive takes
                    // about 5.
                    std::this_thread::sleep_for(std::chrono::duration<double>(
                        seconds * static_cast<double>(block) / static_cast<double>(total)));
                }
                return sink.write(bytes->data() + offset, block);
            });
    };
    server.Get(R"(/cross/files/([^/]+))", archive);
}

std::vector<CrossPromoService::Click> CrossPromoService::clicks() const {
    std::lock_guard lock(mutex_);
    return clicks_;
}

int CrossPromoService::listRequests() const {
    std::lock_guard lock(mutex_);
    return lists_;
}

int CrossPromoService::archiveGets(const std::string& name) const {
    return static_cast<int>(archiveRanges(name).size());
}

// Returns a copy, so the caller can read it while requests go on; an archive not fetched yet gives
// an empty list.
std::vector<std::string> CrossPromoService::archiveRanges(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = gets_.find(name);
    return it == gets_.end() ? std::vector<std::string>{} : it->second;
}

}  // namespace devserver
