#pragma once
// One asynchronous web request and, once it has ended, its answer or the
// reason it failed. Made and driven by the Net service; game code keeps the
// shared handle, polls done() or awaits it from a routine (WaitForRequest).
//
// An answer with any status code (404, 500 …) counts as Done: the status,
// headers and body are there to read. Failed means no usable answer arrived:
// DNS, connection, timeout, TLS, size cap, refused redirect, file, abort.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"

struct curl_slist;

namespace engine {

enum class HttpMethod { Get, Head, Post };
const char* HttpMethodName(HttpMethod method);

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// Bytes first..last of the resource, both included; no last means "to the end".
struct ByteRange {
    int64_t first = 0;
    std::optional<int64_t> last;
};

enum class DownloadMode {
    // The body becomes the file. It is written beside it as "<file>.part" and
    // moved over it only when the answer is complete, so a broken transfer
    // never leaves a short file that looks whole.
    Replace,
    // Resuming a ranged GET: a 206 body is appended to the file as it stands.
    // A 200 answer carries the whole resource, so the file is rewritten from
    // its start instead of growing a second copy; a 206 that does not start
    // at the asked byte fails (RangeMismatch) and leaves the file alone.
    Append,
};

struct WebRequestOptions {
    HttpMethod method = HttpMethod::Get;
    // http:// or https:// only.
    std::string url;
    // Sent as given; never logged (they may carry identifiers).
    HttpHeaders headers;
    // Raw body of a POST; never logged.
    std::string body;
    std::optional<ByteRange> range;
    // Empty: the body is kept in memory. Otherwise a 2xx body goes to this
    // file and body() stays empty; any other answer's body stays in memory.
    std::filesystem::path downloadFile;
    DownloadMode downloadMode = DownloadMode::Replace;
    // Seconds of wall time; 0 takes the Net default.
    double connectTimeoutSeconds = 0;
    double timeoutSeconds = 0;
    // Bytes of this answer's body past which the transfer is aborted; 0 takes
    // the Net default (smaller for memory than for files).
    int64_t maxResponseBytes = 0;
    // Bytes the download file may hold once written, counting what it held
    // before a 206 was appended; a body that would grow it further fails
    // (TooLarge) before that block is written. 0: no limit of its own.
    int64_t maxFileBytes = 0;
};

enum class WebRequestState { InProgress, Done, Failed };

enum class WebError {
    None,
    InvalidRequest,    // bad URL, scheme other than http/https, header with a line break
    Dns,               // host name not resolved
    Connect,           // refused or unreachable
    Timeout,           // connect or total timeout
    TooLarge,          // body past the size cap
    RedirectRefused,   // redirect to a target that is not https
    TooManyRedirects,  // more hops than Net allows
    Tls,               // certificate not trusted, handshake failed
    RangeMismatch,     // a 206 whose Content-Range does not start where asked; file left as it was
    File,              // download file could not be written
    Aborted,           // Abort() or the Net service ended first
    Network,           // anything else on the wire
};
const char* WebErrorName(WebError error);

class WebRequest {
public:
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    WebRequestState state() const { return state_; }
    bool done() const { return state_ != WebRequestState::InProgress; }
    // An answer arrived and its status is 2xx.
    bool succeeded() const {
        return state_ == WebRequestState::Done && responseCode_ >= 200 && responseCode_ < 300;
    }

    // HTTP status of the last answer (after redirects); 0 when none arrived.
    long responseCode() const { return responseCode_; }
    // Headers of the last answer, in the order received.
    const HttpHeaders& responseHeaders() const { return responseHeaders_; }
    // Last value of a header, the name compared without case.
    std::optional<std::string> header(std::string_view name) const;
    // The answer's Content-Length (HEAD gives the resource size this way).
    std::optional<int64_t> contentLength() const;
    const std::string& body() const { return body_; }
    // A range was asked for and the server answered 206 with a Content-Range
    // that starts at the byte asked for (a 206 without one says nothing usable).
    bool rangeHonoured() const;

    // Body bytes received so far, and what the answer announced (0 if unknown).
    int64_t bytesReceived() const { return bytesReceived_; }
    int64_t expectedBytes() const { return expectedBytes_; }

    WebError error() const { return error_; }
    // What went wrong and where ("GET http://host/path: connection refused …").
    const std::string& errorText() const { return errorText_; }

    // Method, scheme, host and path, with no query or user info, for log lines.
    const std::string& where() const { return where_; }
    const WebRequestOptions& options() const { return options_; }

    // Ends the transfer at the next poll; the request then reads Failed/Aborted.
    void Abort() { abortRequested_ = true; }

private:
    friend class Net;
    friend class BlockingClient;
    explicit WebRequest(WebRequestOptions options);

    // Builds the easy handle; false (with the error set) when the request is unusable.
    // `maxBytes` caps the body; `maxMemoryBytes` also caps a body kept in memory
    // (an error page answering a download).
    bool Prepare(long connectTimeoutMs, long timeoutMs, int64_t maxBytes, int64_t maxMemoryBytes,
                 int maxRedirects, const std::string& caFile);
    // Called by Net when curl reports the transfer over.
    void Complete(int curlCode);
    void Fail(WebError error, std::string text);
    void ReleaseHandle();

    static size_t OnBodyData(char* data, size_t size, size_t count, void* self);
    static size_t OnHeaderLine(char* data, size_t size, size_t count, void* self);
    size_t AcceptBody(const char* data, size_t length);
    bool PartialAnswerFits(long code);
    void FailRangeMismatch();
    bool OpenDownloadFile(long code);
    bool FinishDownloadFile();
    void DiscardPartFile();
    std::filesystem::path PartFile() const;

    WebRequestOptions options_;
    std::string where_;
    void* easy_ = nullptr;  // CURL*, kept out of this header
    curl_slist* headerList_ = nullptr;
    char curlError_[256] = {};

    WebRequestState state_ = WebRequestState::InProgress;
    WebError error_ = WebError::None;
    std::string errorText_;
    long responseCode_ = 0;
    HttpHeaders responseHeaders_;
    std::string body_;
    int64_t bytesReceived_ = 0;
    int64_t expectedBytes_ = 0;
    int64_t maxBytes_ = 0;
    int64_t maxMemoryBytes_ = 0;
    bool abortRequested_ = false;

    // Where the body of the current answer goes, settled at its first byte.
    bool bodyStarted_ = false;
    bool bodyToFile_ = false;
    std::FILE* file_ = nullptr;
    int64_t fileBase_ = 0;  // bytes the file held before this answer's body
    bool tooLarge_ = false;
    bool fileFull_ = false;  // maxFileBytes reached
    bool rangeMismatch_ = false;
    std::string fileErrorText_;
};

// co_await WaitForRequest(request): resumes in the routine phase of the frame
// in which the request ended (at once if it already has).
struct WaitForRequest {
    explicit WaitForRequest(std::shared_ptr<const WebRequest> request) : request(std::move(request)) {}
    std::shared_ptr<const WebRequest> request;
    bool await_ready() const noexcept { return !request || request->done(); }
    void await_suspend(std::coroutine_handle<RoutinePromise> h) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
