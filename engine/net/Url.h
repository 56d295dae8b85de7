#pragma once
// Small URL helpers for callers that build query strings and for log lines
// that must not carry identifiers sent in queries.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Percent-encodes everything except the unreserved characters of RFC 3986,
// so a value cannot add query keys or change the path it is put into.
std::string UrlEncode(std::string_view value);

// The parts of a URL as libcurl's parser reads them, so a check on them sees
// the host a request would reach ("http://localhost:1@example.invalid/" is
// example.invalid). Scheme and host are in lower case; IPv6 hosts keep their
// brackets ("[::1]"). Nothing when the text is no URL with a host.
struct UrlParts {
    std::string scheme;
    std::string host;
    std::string port;  // empty when none is given
};
std::optional<UrlParts> ParseUrl(std::string_view url);

// "scheme://host[:port]/path" of a URL without user info, query or fragment;
// "<malformed URL>" when it does not parse.
std::string UrlForLog(std::string_view url);

}  // namespace engine
