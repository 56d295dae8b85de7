#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/OwnCopy.h"
#include "engine/platform/WindowDriver.h"

namespace engine {

namespace {

// The opener on PATH, or empty.
std::string FindOpener() {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty()) {
            std::filesystem::path candidate = std::filesystem::path(dir) / "xdg-open";
            std::error_code ec;
            if (std::filesystem::is_regular_file(candidate, ec)) {
                return candidate.string();
            }
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return {};
}

// Starts `program` with `arguments` as they are (no shell reads them) and reaps it when it ends,
// off the frame thread, so no zombie stays.
bool Spawn(const std::string& program, const std::vector<std::string>& arguments, const std::string& what) {
    const int pid = StartProgram(program, arguments, what);
    if (pid == 0) {
        return false;
    }
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace

bool OpenUrl(const std::string& url) {
    // Only web and store addresses: a "file:" or option-looking argument could make the opener do something
    // else.
    bool allowed =
        url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0 || url.rfind("market://", 0) == 0;
    if (!allowed) {
        log::Error("open address \"{}\": only http, https and market addresses are opened", url);
        return false;
    }
    std::string opener = FindOpener();
    if (opener.empty()) {
        log::Warning("open address {}: no xdg-open on this system; nothing opened", url);
        return false;
    }
    if (!Spawn(opener, {url}, "open address " + url)) {
        return false;
    }
    log::Info("opening address {} with {}", url, opener);
    return true;
}

}  // namespace engine
