#pragma once
// Small URL helpers for callers that build query strings and for log lines
// that must not carry identifiers sent in queries.

#include <string>
#include <string_view>

namespace engine {

// Percent-encodes everything except the unreserved characters of RFC 3986,
// so a value cannot add query keys or change the path it is put into.
std::string UrlEncode(std::string_view value);

// "scheme://host[:port]/path" of a URL without user info, query or fragment;
// "<malformed URL>" when it does not parse.
std::string UrlForLog(std::string_view url);

}  // namespace engine
