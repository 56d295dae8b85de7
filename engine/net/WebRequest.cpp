/*
 * Runs one HTTP transfer through a libcurl easy handle and turns its end into either an answer or
 * a described failure. Prepare checks the options and sets up the handle; while the transfer runs,
 * curl calls back with header lines and body blocks, and Complete then settles the state and frees
 * the handle. A callback cannot report an error itself, so it returns a short count to stop curl
 * and leaves a flag or text that Complete reads. The first body block decides whether the body
 * goes to memory or to a file.
 */
#include "engine/net/WebRequest.h"

#include <curl/curl.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/net/Url.h"

namespace engine {

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values, which a plain char above 0x7F can be, hence
        // the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// The result points into the caller's text and lives no longer than that. Line ends are cut at the
// back because curl hands over header lines with their CR LF.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
        s.remove_suffix(1);
    }
    return s;
}

bool ValidHeaderName(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    for (unsigned char c : name) {
        // Token characters only: a colon, space or line break would let the
        // name smuggle in a second header.
        if (c <= 0x20 || c >= 0x7F || c == ':') {
            return false;
        }
    }
    return true;
}

// An empty value passes. A zero byte is refused because the header line reaches curl as a C string
// and would be cut there.
bool ValidHeaderValue(std::string_view value) {
    return value.find_first_of("\r\n", 0) == std::string_view::npos &&
           value.find('\0') == std::string_view::npos;
}

// Gives an empty string when there is no "://", so "example.com/x" fails the scheme check in
// Prepare.
std::string Scheme(std::string_view url) {
    const auto colon = url.find("://");
    std::string scheme(colon == std::string_view::npos ? std::string_view{} : url.substr(0, colon));
    for (char& c : scheme) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme;
}

}  // namespace

const char* HttpMethodName(HttpMethod method) {
    switch (method) {
        case HttpMethod::Get:
            return "GET";
        case HttpMethod::Head:
            return "HEAD";
        case HttpMethod::Post:
            return "POST";
    }
    return "?";
}

const char* WebErrorName(WebError error) {
    switch (error) {
        case WebError::None:
            return "none";
        case WebError::InvalidRequest:
            return "invalid request";
        case WebError::Dns:
            return "host not found";
        case WebError::Connect:
            return "could not connect";
        case WebError::Timeout:
            return "timed out";
        case WebError::TooLarge:
            return "answer too large";
        case WebError::RedirectRefused:
            return "redirect refused";
        case WebError::TooManyRedirects:
            return "too many redirects";
        case WebError::Tls:
            return "TLS failure";
        case WebError::RangeMismatch:
            return "range mismatch";
        case WebError::File:
            return "file error";
        case WebError::Aborted:
            return "aborted";
        case WebError::Network:
            return "network error";
    }
    return "?";
}

// where_ is built from options_, not from the parameter, which has been moved from by then. This
// relies on options_ being declared before where_, since members are initialised in declaration
// order.
WebRequest::WebRequest(WebRequestOptions options)
    : options_(std::move(options)),
      where_(std::string(HttpMethodName(options_.method)) + " " + UrlForLog(options_.url)) {}

WebRequest::~WebRequest() {
    ReleaseHandle();
}

std::optional<std::string> WebRequest::header(std::string_view name) const {
    // Searching from the back makes the last of several equal names win.
    for (auto it = responseHeaders_.rbegin(); it != responseHeaders_.rend(); ++it) {
        if (EqualsNoCase(it->first, name)) {
            return it->second;
        }
    }
    return std::nullopt;
}

std::optional<int64_t> WebRequest::contentLength() const {
    const auto text = header("Content-Length");
    if (!text) {
        return std::nullopt;
    }
    int64_t value = 0;
    const char* end = text->data() + text->size();
    const auto [ptr, ec] = std::from_chars(text->data(), end, value);
    // The whole text must be a number: "12abc" stops early at 'a', and a value past the int64_t
    // range sets ec. Both count as no length.
    if (ec != std::errc() || ptr != end || value < 0) {
        return std::nullopt;
    }
    return value;
}

bool WebRequest::rangeHonoured() const {
    if (!options_.range || responseCode_ != 206) {
        return false;
    }
    // "bytes first-last/total"
    const auto text = header("Content-Range");
    if (!text || !text->starts_with("bytes ")) {
        return false;
    }
    const std::string_view rest = std::string_view(*text).substr(6);
    int64_t first = -1;
    const auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), first);
    return ec == std::errc() && ptr != rest.data() + rest.size() && *ptr == '-' &&
           first == options_.range->first;
}

// Sends nothing itself; it leaves a configured handle for the caller to run. Each refusal goes
// through Fail, so the request already reads as failed when this returns false. curl is given
// pointers to this object, its error buffer and its body, so the request must stay at its address
// until the handle is released.
bool WebRequest::Prepare(long connectTimeoutMs, long timeoutMs, int64_t maxBytes, int64_t maxMemoryBytes,
                         int maxRedirects, const std::string& caFile) {
    const std::string scheme = Scheme(options_.url);
    if (scheme != "http" && scheme != "https") {
        Fail(WebError::InvalidRequest, "only http:// and https:// addresses are allowed");
        return false;
    }
    if (UrlForLog(options_.url) == "<malformed URL>") {
        Fail(WebError::InvalidRequest, "the address is malformed");
        return false;
    }
    // Both ends are inclusive, so first 10 with last 10 is a valid one-byte range, while first 10
    // with last 9 is empty and refused.
    if (options_.range && (options_.range->first < 0 ||
                           (options_.range->last && *options_.range->last < options_.range->first))) {
        Fail(WebError::InvalidRequest, "byte range is empty or negative");
        return false;
    }

    bool hasExpect = false;
    for (const auto& [name, value] : options_.headers) {
        if (!ValidHeaderName(name) || !ValidHeaderValue(value)) {
            // The header itself is not echoed: it may carry an identifier.
            Fail(WebError::InvalidRequest,
                 "a request header has an invalid name or a line break in its value");
            return false;
        }
        // An Expect header from the caller is kept, and the one that switches it off further down
        // is then left out.
        hasExpect = hasExpect || EqualsNoCase(name, "Expect");
        // "Name;" is curl's way to send a header with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        // curl copies the line, so the local string may go; the list itself is not copied and is
        // freed in ReleaseHandle.
        headerList_ = curl_slist_append(headerList_, line.c_str());
    }
    if (options_.method == HttpMethod::Post && !hasExpect) {
        // Without this curl waits for "100 Continue" on larger bodies, which
        // many small servers never send.
        headerList_ = curl_slist_append(headerList_, "Expect:");
    }

    easy_ = curl_easy_init();
    if (easy_ == nullptr) {
        Fail(WebError::Network, "curl could not make a transfer handle");
        return false;
    }
    // AcceptBody reads these caps for every block, so they must be set before the transfer starts.
    maxBytes_ = maxBytes;
    maxMemoryBytes_ = maxMemoryBytes;
    CURL* e = easy_;
    curl_easy_setopt(e, CURLOPT_URL, options_.url.c_str());
    // Lets code that holds just the easy handle find the request it belongs to.
    curl_easy_setopt(e, CURLOPT_PRIVATE, this);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, curlError_);
    // Keeps curl from using signals for its timeouts, which would affect the whole process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects: a few hops, and never down to plain http.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(maxRedirects));
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    // Certificates are always verified.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to name the host that was asked for, on top of the
    // chain check above.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty()) {
        curl_easy_setopt(e, CURLOPT_CAINFO, caFile.c_str());
    }
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
    // This limit covers the whole transfer, connecting included, so a large download needs a
    // timeout that suits its size.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
    // Refuses an announced size up front; AcceptBody enforces it for the rest.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WebRequest::OnBodyData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &WebRequest::OnHeaderLine);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
    if (headerList_ != nullptr) {
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, headerList_);
    }
    switch (options_.method) {
        case HttpMethod::Get:
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
            break;
        case HttpMethod::Head:
            // Besides sending HEAD, this tells curl not to wait for a body, even though the answer
            // may announce a Content-Length.
            curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
            break;
        case HttpMethod::Post:
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            // The explicit size lets the body contain zero bytes. The data on the next line is not
            // copied by curl, which reads it from options_ during the transfer, so options_.body
            // must not change until then.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(options_.body.size()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, options_.body.data());
            break;
    }
    if (options_.range) {
        // First 100 with last 199 gives "100-199", which is 100 bytes; without a last byte it
        // gives "100-", meaning up to the end.
        std::string range = std::to_string(options_.range->first) + "-";
        if (options_.range->last) {
            range += std::to_string(*options_.range->last);
        }
        curl_easy_setopt(e, CURLOPT_RANGE, range.c_str());  // curl copies option strings
    }
    return true;
}

// curl takes a plain function, so this static one finds the object through the pointer set as
// CURLOPT_WRITEDATA.
size_t WebRequest::OnBodyData(char* data, size_t size, size_t count, void* self) {
    return static_cast<WebRequest*>(self)->AcceptBody(data, size * count);
}

// Returns the length when the block was taken and 0 to make curl stop. Before each 0 a flag or
// fileErrorText_ is set, because curl itself reports just a general write error.
size_t WebRequest::AcceptBody(const char* data, size_t length) {
    if (!bodyStarted_) {
        bodyStarted_ = true;
        long code = 0;
        curl_easy_getinfo(static_cast<CURL*>(easy_), CURLINFO_RESPONSE_CODE, &code);
        curl_off_t announced = -1;
        curl_easy_getinfo(static_cast<CURL*>(easy_), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        // curl gives -1 for an unknown size, which is stored as 0 here.
        expectedBytes_ = announced > 0 ? static_cast<int64_t>(announced) : 0;
        // Other statuses stay in memory, so the text of a 404 page does not end up in the download
        // file.
        bodyToFile_ = !options_.downloadFile.empty() && code >= 200 && code < 300;
        // Must come before the file is opened, so that a mismatched 206 leaves the existing file
        // untouched.
        if (bodyToFile_ && code == 206 && !PartialAnswerFits(code)) {
            return 0;
        }
        if (bodyToFile_ && !OpenDownloadFile(code)) {
            return 0;
        }
    }
    // Checked before the block is stored, so the cap is not overshot: with a cap of 1000 and 900
    // received, a block of 100 still fits and one of 200 is refused whole.
    if (bytesReceived_ + static_cast<int64_t>(length) > (bodyToFile_ ? maxBytes_ : maxMemoryBytes_)) {
        tooLarge_ = true;
        return 0;
    }
    // Counts the bytes already in the file as well: 600 held before, 300 received and a block of
    // 200 make 1100, which a limit of 1000 refuses.
    if (bodyToFile_ && options_.maxFileBytes > 0 &&
        fileBase_ + bytesReceived_ + static_cast<int64_t>(length) > options_.maxFileBytes) {
        fileFull_ = true;
        return 0;
    }
    bytesReceived_ += static_cast<int64_t>(length);
    if (bodyToFile_) {
        if (std::fwrite(data, 1, length, file_) != length) {
            fileErrorText_ = "cannot write " + options_.downloadFile.string() + ": " + std::strerror(errno);
            return 0;
        }
    } else {
        body_.append(data, length);
    }
    return length;
}

// curl passes one complete header line per call, not zero-terminated, so the view is built from
// the length. Returning anything but that length would end the transfer.
size_t WebRequest::OnHeaderLine(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<WebRequest*>(self);
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        // A new answer (after a redirect or an interim 1xx): only the last one's headers count.
        request->responseHeaders_.clear();
        return line.size();
    }
    const auto colon = line.find(':');
    if (colon != std::string_view::npos && colon > 0) {
        request->responseHeaders_.emplace_back(std::string(Trim(line.substr(0, colon))),
                                               std::string(Trim(line.substr(colon + 1))));
    }
    return line.size();
}

std::filesystem::path WebRequest::PartFile() const {
    std::filesystem::path part = options_.downloadFile;
    part += ".part";
    return part;
}

// Sets responseCode_ early because rangeHonoured reads it, while Complete fills it in just at the
// end of the transfer. In Replace mode any 206 passes, since nothing is joined onto older bytes.
bool WebRequest::PartialAnswerFits(long code) {
    // Headers are complete once the body begins, so the check can be made here.
    responseCode_ = code;
    if (options_.downloadMode == DownloadMode::Append && !rangeHonoured()) {
        rangeMismatch_ = true;
        return false;
    }
    return true;
}

// Append mode with a status other than 206 opens the real file with "wb", which empties it before
// the full body is written from the start. Replace mode writes to the part file instead.
bool WebRequest::OpenDownloadFile(long code) {
    const bool append = options_.downloadMode == DownloadMode::Append && code == 206;
    const std::filesystem::path target =
        options_.downloadMode == DownloadMode::Replace ? PartFile() : options_.downloadFile;
    file_ = std::fopen(target.c_str(), append ? "ab" : "wb");
    if (file_ == nullptr) {
        fileErrorText_ = "cannot open " + target.string() + " for writing: " + std::strerror(errno);
        return false;
    }
    fileBase_ = 0;
    // The size is read after opening, when "ab" has already created a missing file, so a new file
    // counts as 0 bytes. If the size cannot be read, the base is also taken as 0.
    if (append) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(target, ec);
        fileBase_ = ec ? 0 : static_cast<int64_t>(size);
    }
    return true;
}

bool WebRequest::FinishDownloadFile() {
    if (file_ == nullptr && !OpenDownloadFile(responseCode_)) {
        return false;  // an empty 2xx body still makes the (empty) file
    }
    // fwrite may leave data in a buffer, so a full disk can show up first at this close; its
    // result decides whether the file counts as written. The pointer is cleared either way,
    // because the stream must not be used after fclose even if that failed.
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!closed) {
        fileErrorText_ =
            "cannot finish writing " + options_.downloadFile.string() + ": " + std::strerror(errno);
        return false;
    }
    // Moving comes after the close, so the final name receives a file whose buffered data has been
    // written out. Append mode wrote to the real file and has nothing to move.
    if (options_.downloadMode == DownloadMode::Replace) {
        std::error_code ec;
        std::filesystem::rename(PartFile(), options_.downloadFile, ec);
        if (ec) {
            fileErrorText_ =
                "cannot move the download onto " + options_.downloadFile.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

void WebRequest::DiscardPartFile() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (options_.downloadMode == DownloadMode::Replace && !options_.downloadFile.empty()) {
        // The error code is ignored on purpose: a request that failed before its first body byte
        // usually has no part file to remove.
        std::error_code ec;
        std::filesystem::remove(PartFile(), ec);
    }
    // Append keeps what arrived: the next ranged request resumes from it.
}

// Needs a live handle, since it asks curl for the status. The order of the tests matters: an abort
// wins over any result, and the flags set by the callbacks come before the curl code, which for
// them is just a write error.
void WebRequest::Complete(int curlCode) {
    CURL* e = static_cast<CURL*>(easy_);
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &responseCode_);
    const auto code = static_cast<CURLcode>(curlCode);
    // The error buffer holds the more specific text when curl filled it in; otherwise the general
    // text for the code is used.
    const std::string detail = curlError_[0] != '\0' ? std::string(curlError_) : curl_easy_strerror(code);

    if (abortRequested_) {
        Fail(WebError::Aborted, "aborted by its caller");
    } else if (code == CURLE_OK) {
        // HEAD is left out because it has no body, and FinishDownloadFile would otherwise make an
        // empty file for it.
        const bool wantsFile = !options_.downloadFile.empty() && options_.method != HttpMethod::Head &&
                               responseCode_ >= 200 && responseCode_ < 300;
        // Repeats the check for a 206 with an empty body, for which AcceptBody did not run. It
        // must precede FinishDownloadFile, which would open the file.
        if (wantsFile && responseCode_ == 206 && !PartialAnswerFits(responseCode_)) {
            FailRangeMismatch();
        } else if (wantsFile && !FinishDownloadFile()) {
            Fail(WebError::File, fileErrorText_);
        } else {
            state_ = WebRequestState::Done;
        }
    } else if (rangeMismatch_) {
        FailRangeMismatch();
    } else if (fileFull_) {
        Fail(WebError::TooLarge, "the answer would grow " + options_.downloadFile.string() + " past " +
                                     std::to_string(options_.maxFileBytes) + " bytes");
    } else if (tooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
        // An announced size is refused before any byte, against the larger cap.
        const int64_t cap = (bodyToFile_ || !tooLarge_) ? maxBytes_ : maxMemoryBytes_;
        Fail(WebError::TooLarge, "the answer is larger than the cap of " + std::to_string(cap) + " bytes");
    } else if (!fileErrorText_.empty()) {
        Fail(WebError::File, fileErrorText_);
    } else {
        // Reached when none of the request's own flags explains the stop, so the curl code is the
        // real cause.
        switch (code) {
            case CURLE_COULDNT_RESOLVE_HOST:
            case CURLE_COULDNT_RESOLVE_PROXY:
                Fail(WebError::Dns, "host name not found (" + detail + ")");
                break;
            case CURLE_COULDNT_CONNECT:
                Fail(WebError::Connect, "connection refused or host unreachable (" + detail + ")");
                break;
            case CURLE_OPERATION_TIMEDOUT:
                Fail(WebError::Timeout, "timed out (" + detail + ")");
                break;
            case CURLE_TOO_MANY_REDIRECTS:
                Fail(WebError::TooManyRedirects, "too many redirects (" + detail + ")");
                break;
            case CURLE_UNSUPPORTED_PROTOCOL:
                // The first address was checked to be http(s), so this is a redirect target.
                Fail(WebError::RedirectRefused,
                     "redirect to a target that is not https refused (" + detail + ")");
                break;
            case CURLE_PEER_FAILED_VERIFICATION:
            case CURLE_SSL_CONNECT_ERROR:
            case CURLE_SSL_CACERT_BADFILE:
            case CURLE_SSL_CERTPROBLEM:
            case CURLE_SSL_CIPHER:
            case CURLE_SSL_ISSUER_ERROR:
            case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
            case CURLE_SSL_INVALIDCERTSTATUS:
                Fail(WebError::Tls, "TLS failure (" + detail + ")");
                break;
            case CURLE_URL_MALFORMAT:
                Fail(WebError::InvalidRequest, "the address is malformed (" + detail + ")");
                break;
            default:
                Fail(WebError::Network, detail);
                break;
        }
    }
    // Comes last because the status query above needs the handle. From here on, the answer is read
    // from the members alone.
    ReleaseHandle();
}

void WebRequest::FailRangeMismatch() {
    Fail(WebError::RangeMismatch, "the 206 answer's Content-Range does not start at byte " +
                                      std::to_string(options_.range ? options_.range->first : 0) + "; " +
                                      options_.downloadFile.string() + " left as it was");
}

// Sets the final state for every failure, in Prepare as well as in Complete. The body is dropped
// so that a partial one is not taken for an answer, while a status and headers already received
// stay readable. An abort is the caller's own wish and is logged as information, not as a warning.
void WebRequest::Fail(WebError error, std::string text) {
    state_ = WebRequestState::Failed;
    error_ = error;
    errorText_ = "web request " + where_ + " failed: " + text;
    body_.clear();
    DiscardPartFile();
    if (error == WebError::Aborted) {
        log::Info("{}", errorText_);
    } else {
        log::Warning("{}", errorText_);
    }
}

// Can run more than once, as Complete and the destructor both call it; each pointer is cleared
// after its release. The handle goes before the header list, because curl refers to the list
// without copying it.
void WebRequest::ReleaseHandle() {
    if (easy_ != nullptr) {
        curl_easy_cleanup(static_cast<CURL*>(easy_));
        easy_ = nullptr;
    }
    if (headerList_ != nullptr) {
        curl_slist_free_all(headerList_);
        headerList_ = nullptr;
    }
    // Still open when the request is destroyed in the middle of a download, before Complete could
    // close it.
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

void WaitForRequest::await_suspend(std::coroutine_handle<RoutinePromise> h) const {
    RoutinePromise& p = h.promise();
    p.Arm(WaitKind::Condition);
    // The lambda holds its own shared pointer, which keeps the request alive while the routine
    // waits. It needs no null check, because await_ready lets a null request through without
    // suspending.
    p.condition = [r = request] { return r->done(); };
}

}  // namespace engine
