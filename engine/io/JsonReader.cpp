/*
 * Turns files and text into nlohmann values under caller-given limits. ReadJsonFile fetches the
 * bytes through ReadFileBounded and hands them to ParseJsonBounded, which checks the size and runs
 * the library's SAX parser over a BoundedBuilder. The builder grows the tree inside the caller's
 * root as events arrive, with a stack of the containers still open. An event that returns false
 * stops the parse; the fault and message recorded by then become the caller's JsonError, and the
 * half-built tree is dropped.
 */
#include "engine/io/JsonReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace engine {

namespace {

// Builds the value from the parser's events, checking the limits as it goes.
// nlohmann's own builder throws on a number out of range and knows no limits.
template <typename J>
class BoundedBuilder {
public:
    using string_t = typename J::string_t;
    using number_integer_t = typename J::number_integer_t;
    using number_unsigned_t = typename J::number_unsigned_t;
    using number_float_t = typename J::number_float_t;
    using binary_t = typename J::binary_t;

    BoundedBuilder(J& root, const JsonLimits& limits) : root_(root), limits_(limits) {}

    bool null() { return Put(J(nullptr)); }
    bool boolean(bool v) { return Put(J(v)); }
    bool number_integer(number_integer_t v) { return Put(J(v)); }
    bool number_unsigned(number_unsigned_t v) { return Put(J(v)); }
    // The second argument is the number's source text, which the tree does not keep.
    bool number_float(number_float_t v, const string_t&) { return Put(J(v)); }
    bool string(string_t& v) { return Put(J(std::move(v))); }
    // JSON text has no binary values, but the SAX interface requires this handler.
    bool binary(binary_t& v) { return Put(J::binary(std::move(v))); }

    // The argument is a size hint that JSON text cannot supply, so the limits are enforced by
    // counting as elements arrive.
    bool start_object(std::size_t) { return Open(J::object()); }
    bool start_array(std::size_t) { return Open(J::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(string_t& k) {
        Level& level = levels_.back();
        // Counts key events, not distinct names: {"a":1,"a":2} counts as two members, and the last
        // value wins because both use the same slot.
        if (++level.count > limits_.maxMembers) {
            return Refuse(Text("an object with more than {} members", limits_.maxMembers),
                          levels_.size() - 1);
        }
        level.key = k;
        // Creates the member as null; the value event that follows fills it through slot_. Nothing
        // is inserted into this object in between, so the pointer holds even where members live in
        // a vector (ordered_json).
        slot_ = &(*level.value)[k];
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
        fault_ = JsonFault::Syntax;
        // The library's text, without the "last read" part that quotes the input.
        std::string what = ex.what();
        if (auto colon = what.find("column "); colon != std::string::npos) {
            if (auto start = what.find(": ", colon); start != std::string::npos) {
                what = what.substr(start + 2);
            }
        } else if (auto bracket = what.find("] "); bracket != std::string::npos) {
            what = what.substr(bracket + 2);
        }
        if (auto last = what.find("; last read"); last != std::string::npos) {
            what.resize(last);
        }
        if (auto quote = what.find(" '"); quote != std::string::npos && ex.id == 406) {
            what.resize(quote);  // "number overflow parsing '1e400'": the number is the input
        }
        message_ = "not valid JSON at byte " + std::to_string(position) + " (" + what + ")";
        return false;
    }

    JsonFault fault() const { return fault_; }
    const std::string& message() const { return message_; }

private:
    // One open container. The pointer leads into the tree under root_ and owns nothing; count
    // includes the element now being read.
    struct Level {
        J* value;
        size_t count = 0;
        string_t key;  // the member being read, for the place in messages
    };

    // Fills each "{}" in turn, left to right. The pattern needs one per argument, since replace
    // throws when find comes back empty-handed.
    template <typename... Args>
    static std::string Text(const char* pattern, Args... args) {
        std::string out = pattern;
        ((out.replace(out.find("{}"), 2, std::to_string(args))), ...);
        return out;
    }

    // The value goes to the root, the open array, or the member named last.
    J* Place(J&& value) {
        // With no container open this is the document's outermost value, scalar or container.
        if (levels_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Level& level = levels_.back();
        if (level.value->is_array()) {
            // The count rises before the test, so a limit of 200000 admits the 200000th item and
            // refuses the next. The place reported is the array itself, hence one level less.
            if (++level.count > limits_.maxItems) {
                Refuse(Text("an array with more than {} items", limits_.maxItems), levels_.size() - 1);
                return nullptr;
            }
            // A later push_back may move the items, but by then a container placed here has been
            // closed and its pointer popped.
            level.value->push_back(std::move(value));
            return &level.value->back();
        }
        *slot_ = std::move(value);
        return slot_;
    }
    bool Put(J&& value) { return Place(std::move(value)) != nullptr; }

    bool Open(J&& container) {
        // Tested before anything is placed: with maxDepth 128 the 128th nested container opens and
        // the 129th is refused.
        if (levels_.size() >= limits_.maxDepth) {
            return Refuse(Text("nesting deeper than {} levels", limits_.maxDepth), levels_.size());
        }
        J* placed = Place(std::move(container));
        if (placed == nullptr) {
            return false;
        }
        // Pushed only after Place, which must still see the parent on top of the stack.
        levels_.push_back({placed, 0, {}});
        return true;
    }
    bool Close() {
        // The container already sits in its parent, so closing it only makes the parent current
        // again.
        levels_.pop_back();
        return true;
    }

    // `levels`: how many open levels the place runs through (the container at fault, or the position).
    bool Refuse(std::string what, size_t levels) {
        // The false result ends the parse without a parse_error call, so this fault and message
        // are what the caller gets.
        fault_ = JsonFault::Limit;
        message_ = what + " at " + Where(levels);
        return false;
    }

    // "/WeaponAd" or "/children/0/children/…": where the fault is, shortened when deep.
    std::string Where(size_t levels) const {
        constexpr size_t kShown = 6;
        std::string out;
        for (size_t i = 0; i < levels && i < kShown; ++i) {
            const Level& level = levels_[i];
            if (level.value->is_array()) {
                // An array has already counted its open child, so the third item gives 3 and shows
                // as "/2". The zero case keeps the unsigned subtraction from wrapping in an array
                // just opened.
                out += "/" + std::to_string(level.count == 0 ? 0 : level.count - 1);
            } else if (level.count > 0) {
                // Long names are cut to 40 bytes to keep the message short.
                out += "/" + std::string(level.key.substr(0, 40));
            }
        }
        // For 129 nested arrays under a limit of 128 the place reads "/0/0/0/0/0/0/… (128
        // levels)".
        if (levels > kShown) {
            out += "/… (" + std::to_string(levels) + " levels)";
        }
        return out.empty() ? std::string("the top level") : "\"" + out + "\"";
    }

    // This and the limits are the caller's objects and must outlive the builder.
    J& root_;
    const JsonLimits& limits_;
    std::vector<Level> levels_;
    // Set by key() and used by the very next value. Nested objects overwrite it, which does no
    // harm: their parent gets a new key event before its next value.
    J* slot_ = nullptr;
    JsonFault fault_ = JsonFault::None;
    std::string message_;
};

std::string Prefixed(std::string_view where, const std::string& what) {
    return std::string(where) + ": " + what;
}

}  // namespace

// Works on one descriptor from the checks to the last read, and assigns text only on success, so a
// failed call leaves the caller's string alone.
bool ReadFileBounded(const std::filesystem::path& file, size_t maxBytes, std::string& text,
                     std::string& error) {
    // O_NONBLOCK: opening a FIFO planted in place of a file must not wait for a writer.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = "cannot read " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    // Asks about the open descriptor, not the path, so the answer holds for the very file that is
    // read below.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = file.string() + " is not a regular file";
        ::close(fd);
        return false;
    }
    if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        error = file.string() + " is " + std::to_string(info.st_size) + " bytes, more than the " +
                std::to_string(maxBytes) + " it may be";
        ::close(fd);
        return false;
    }
    std::string out;
    out.resize(static_cast<size_t>(info.st_size));
    size_t got = 0;
    while (true) {
        // Also true at once for an empty file. A 10-byte file fills its 10 bytes, grows the buffer
        // to 4106, then reads 0 and stops.
        if (got == out.size()) {
            // The file may have grown since fstat: read on, within the limit.
            if (out.size() >= maxBytes) {
                // The buffer is at the limit; one extra byte tells a file of exactly maxBytes from
                // one that outgrew it.
                char probe = 0;
                ssize_t more = ::read(fd, &probe, 1);
                if (more > 0) {
                    error = file.string() + " grew past the " + std::to_string(maxBytes) + " bytes it may be";
                    ::close(fd);
                    return false;
                }
                break;
            }
            // Growth is capped: at 4000 bytes with a limit of 5000 the buffer becomes 5000, not
            // 8096.
            out.resize(std::min(maxBytes, out.size() + 4096));
        }
        ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = "cannot read " + file.string() + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    // Cuts off the unread tail of the buffer, which also covers a file that shrank after fstat.
    out.resize(got);
    text = std::move(out);
    return true;
}

template <typename BasicJson>
std::optional<BasicJson> ParseJsonBounded(std::string_view text, std::string_view where,
                                          const JsonLimits& limits, JsonError& error) {
    // Clears what an earlier call may have left in the caller's error.
    error = {};
    if (text.size() > limits.maxBytes) {
        error.fault = JsonFault::Limit;
        error.message = Prefixed(where, std::to_string(text.size()) + " bytes, more than the " +
                                            std::to_string(limits.maxBytes) + " a document may have");
        return std::nullopt;
    }
    BasicJson root;
    BoundedBuilder<BasicJson> builder(root, limits);
    bool ok = false;
    try {
        // By default the library also refuses anything but whitespace after the document.
        ok = BasicJson::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::bad_alloc&) {
        error.fault = JsonFault::Io;
        error.message = Prefixed(where, "too large to hold in memory");
        return std::nullopt;
    } catch (const std::exception& ex) {
        // The builder itself throws nothing; a library fault is still a refused text.
        error.fault = JsonFault::Syntax;
        error.message = Prefixed(where, std::string("cannot be read (") + ex.what() + ")");
        return std::nullopt;
    }
    if (!ok) {
        // The builder's own fault tells a limit from bad syntax; Syntax is the fallback when it
        // recorded none.
        error.fault = builder.fault() == JsonFault::None ? JsonFault::Syntax : builder.fault();
        error.message = Prefixed(where, builder.message().empty() ? "not valid JSON" : builder.message());
        return std::nullopt;
    }
    return root;
}

// The message from ReadFileBounded already names the file, so it gets no prefix. A file over
// maxBytes is reported as Io here, whereas oversized text given straight to ParseJsonBounded is
// Limit.
template <typename BasicJson>
std::optional<BasicJson> ReadJsonFile(const std::filesystem::path& file, const JsonLimits& limits,
                                      JsonError& error) {
    std::string text;
    std::string why;
    if (!ReadFileBounded(file, limits.maxBytes, text, why)) {
        error.fault = JsonFault::Io;
        error.message = why;
        return std::nullopt;
    }
    return ParseJsonBounded<BasicJson>(text, file.string(), limits, error);
}

// The template bodies exist only in this source file, so another JSON type needs its own
// instantiations here or its callers will not link.
template std::optional<nlohmann::json> ParseJsonBounded<nlohmann::json>(std::string_view, std::string_view,
                                                                        const JsonLimits&, JsonError&);
template std::optional<nlohmann::ordered_json> ParseJsonBounded<nlohmann::ordered_json>(std::string_view,
                                                                                        std::string_view,
                                                                                        const JsonLimits&,
                                                                                        JsonError&);
template std::optional<nlohmann::json> ReadJsonFile<nlohmann::json>(const std::filesystem::path&,
                                                                    const JsonLimits&, JsonError&);
template std::optional<nlohmann::ordered_json> ReadJsonFile<nlohmann::ordered_json>(
    const std::filesystem::path&, const JsonLimits&, JsonError&);

}  // namespace engine
