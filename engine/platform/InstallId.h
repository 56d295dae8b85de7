#pragma once
// An id made once per install and kept in a file of the persistent-data
// folder, so it stays the same from one run to the next: the desktop's
// stand-in for the ids a phone's platform hands out.

#include <filesystem>
#include <functional>
#include <string>

namespace engine {

struct InstallIdKind {
    std::string what;   // for log lines: "advertising id"
    std::string shape;  // what a good one looks like, for log lines: "32 hex digits"
    std::function<bool(const std::string&)> valid;
    std::function<std::string()> make;
};

// The id kept in `folder`/`fileName`, or a new one written there. A file that
// does not hold a valid id is replaced (logged); with no folder, or when the
// file cannot be written (logged), the new id lasts this run only and
// `kept`, when given, is set false.
std::string KeptInstallId(const std::filesystem::path& folder, const std::string& fileName,
                          const InstallIdKind& kind, bool* kept = nullptr);

}  // namespace engine
