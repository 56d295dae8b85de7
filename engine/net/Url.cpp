/*
 * Encodes values for use in URLs and takes URLs apart with libcurl's URL API. Parsing and log
 * formatting each make their own parser handle, copy the view into a terminated string for curl,
 * and read the pieces back through one shared helper. No state is kept between calls, and a URL
 * that does not parse shows in the return value.
 */
#include "engine/net/Url.h"

#include <curl/curl.h>

#include <memory>

namespace engine {

std::string UrlEncode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    // Bytes are read unsigned so that the shift below gives an index of 0 to 15; "é" in UTF-8 is
    // C3 A9 and becomes "%C3%A9".
    for (unsigned char c : value) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

namespace {

using CurlUrl = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

std::string Part(const CurlUrl& parsed, CURLUPart which) {
    // curl allocates the text, so it goes back through curl_free. An absent part, such as a port
    // that was not given, leaves this null and comes out as an empty string.
    char* value = nullptr;
    std::string out;
    if (curl_url_get(parsed.get(), which, &value, 0) == CURLUE_OK && value != nullptr) {
        out = value;
    }
    curl_free(value);
    return out;
}

std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

}  // namespace

std::optional<UrlParts> ParseUrl(std::string_view url) {
    CurlUrl parsed(curl_url(), &curl_url_cleanup);
    const std::string text(url);
    // c_str() ends at the first zero byte, so curl would judge just a prefix of such a text.
    if (!parsed || text.find('\0') != std::string::npos ||
        curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        return std::nullopt;
    }
    UrlParts parts{Lower(Part(parsed, CURLUPART_SCHEME)), Lower(Part(parsed, CURLUPART_HOST)),
                   Part(parsed, CURLUPART_PORT)};
    if (parts.scheme.empty() || parts.host.empty()) {
        return std::nullopt;
    }
    return parts;
}

std::string UrlForLog(std::string_view url) {
    CurlUrl parsed(curl_url(), &curl_url_cleanup);
    const std::string text(url);
    if (!parsed ||
        curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        return "<malformed URL>";
    }
    std::string out = Part(parsed, CURLUPART_SCHEME) + "://" + Part(parsed, CURLUPART_HOST);
    if (const std::string port = Part(parsed, CURLUPART_PORT); !port.empty()) {
        out += ":" + port;
    }
    return out + Part(parsed, CURLUPART_PATH);
}

}  // namespace engine
