/*
 * Unpacks a zip archive in two passes. The first walks the archive's directory, cleans each name
 * into a relative path and checks entry types, sizes and ratios, filling a list of entries without
 * touching the disk. The second writes that list into a staging folder beside the target, counting
 * the real bytes as they come out, and a final rename puts the result in place. An error on the
 * way returns Rejected when the archive is at fault and Failed when the machine or a stop request
 * is, and a failure in the second pass also removes the staging folder.
 */
#include "engine/io/ZipArchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

// The archive is only read, so it is discarded rather than closed with zip_close, which is the
// call that writes changes back.
struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// The text returned by zip_error_strerror belongs to the error object, so it is copied into a
// string before zip_error_fini releases it.
std::string ZipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// The entry's path inside the folder, or empty when it would leave it.
fs::path SafeEntryPath(const std::string& name) {
    // A backslash is refused because some systems read it as a separator, so "a\..\b" could mean
    // different paths in different places.
    if (name.empty() || name.find('\0') != std::string::npos || name.find('\\') != std::string::npos ||
        name.front() == '/') {
        return {};
    }
    const fs::path path(name);
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) {
        return {};
    }
    fs::path clean;
    for (const auto& part : path) {
        const std::string text = part.string();
        // Any ".." is refused, even where the path would stay inside: "a/../b" rejects the archive
        // instead of being folded to "b".
        if (text == "..") {
            return {};
        }
        // Empty parts come from a trailing slash, so "docs/" becomes "docs"; "a/./b" becomes
        // "a/b". Two different names can therefore end up as one path, which the exclusive open
        // during writing catches.
        if (text.empty() || text == ".") {
            continue;
        }
        clean /= part;
    }
    return clean;
}

// A folder that cannot be made inside our own fresh staging folder clashes
// with a file of the same archive; anything else is the disk's fault.
ZipOutcome::Kind FolderErrorKind(const std::error_code& ec) {
    // For example, a file entry "a" followed by an entry "a/b" needs "a" to be a folder too, and
    // that is Rejected; a full disk is Failed.
    return ec == std::errc::not_a_directory || ec == std::errc::file_exists ? ZipOutcome::Kind::Rejected
                                                                            : ZipOutcome::Kind::Failed;
}

ZipOutcome Outcome(ZipOutcome::Kind kind, std::string message) {
    ZipOutcome outcome;
    outcome.kind = kind;
    outcome.message = std::move(message);
    return outcome;
}

// What the first pass accepted, carried over to the second. The index is kept because entries are
// opened by position, which stays unambiguous when a name occurs twice. For a folder, size stays
// 0.
struct Entry {
    zip_uint64_t index = 0;
    fs::path path;
    bool directory = false;
    zip_uint64_t size = 0;
};

}  // namespace

// += appends to the last name without a separator, so "data/pack" gives "data/pack.unpacking".
// Being a sibling, it can be renamed onto the target without copying.
fs::path ZipStagingFolder(const fs::path& folder) {
    fs::path staging = folder;
    staging += ".unpacking";
    return staging;
}

ZipOutcome ExtractZipSafely(const fs::path& archive, const fs::path& folder, const ZipLimits& limits,
                            const std::atomic<bool>* stop) {
    using Kind = ZipOutcome::Kind;
    const std::string where = archive.string();
    int openError = 0;
    // ZIP_CHECKCONS makes libzip do stricter consistency checks while opening and fail if they do
    // not hold.
    std::unique_ptr<zip_t, ZipCloser> zip(zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &openError));
    if (!zip) {
        // These codes tell of trouble opening or reading the file or of missing memory, not of bad
        // contents, so they give Failed and the caller may try again.
        const bool local = openError == ZIP_ER_OPEN || openError == ZIP_ER_READ || openError == ZIP_ER_MEMORY;
        return Outcome(local ? Kind::Failed : Kind::Rejected,
                       where + " cannot be opened as a zip archive: " + ZipErrorText(openError));
    }
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    if (count < 0 || count > limits.maxEntries) {
        return Outcome(Kind::Rejected, where + " has " + std::to_string(count) + " entries, more than the " +
                                           std::to_string(limits.maxEntries) + " allowed");
    }

    // Every entry is checked before the first byte is written.
    std::vector<Entry> entries;
    // Sum of the declared sizes of file entries; the bytes really unpacked are counted again in
    // the second pass.
    int64_t total = 0;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip.get(), i, 0, &st) != 0 || (st.valid & ZIP_STAT_NAME) == 0) {
            return Outcome(Kind::Rejected, where + ": entry " + std::to_string(i) + " cannot be read");
        }
        const std::string name = st.name;
        Entry entry;
        entry.index = i;
        entry.path = SafeEntryPath(name);
        if (entry.path.empty()) {
            return Outcome(Kind::Rejected,
                           where + ": entry \"" + name + "\" would be written outside its folder");
        }
        // name cannot be empty here, since an empty name gives an empty path and was refused
        // above. Zip marks a folder by a trailing slash.
        entry.directory = name.back() == '/';
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        // Without readable Unix attributes the entry is judged by its name alone.
        if (zip_file_get_external_attributes(zip.get(), i, 0, &opsys, &attributes) == 0 &&
            opsys == ZIP_OPSYS_UNIX) {
            // The Unix mode sits in the upper 16 bits: 0x81A40000 gives 0100644, whose type is a
            // regular file. A symbolic link, 0120777, is refused because later entries could be
            // written through it. Type 0 means none was recorded and is let through.
            const mode_t type = static_cast<mode_t>(attributes >> 16) & S_IFMT;
            if (type != 0 && type != S_IFREG && type != S_IFDIR) {
                return Outcome(Kind::Rejected, where + ": entry \"" + name +
                                                   "\" is a link or special file, which is not unpacked");
            }
            entry.directory = entry.directory || type == S_IFDIR;
        }
        if (!entry.directory) {
            // A size the archive does not state counts as 0, so the first byte such an entry
            // yields in the second pass rejects the archive.
            entry.size = (st.valid & ZIP_STAT_SIZE) != 0 ? st.size : 0;
            const zip_uint64_t packed = (st.valid & ZIP_STAT_COMP_SIZE) != 0 ? st.comp_size : 0;
            // With the default ratio of 200, 1000 packed bytes may declare up to 200000. Entries
            // of up to 64 KiB skip the test, as small repetitive files can compress very well.
            // Above that, a packed size of 0 is refused.
            if (entry.size > static_cast<zip_uint64_t>(ZipLimits::kRatioFloorBytes) &&
                static_cast<double>(entry.size) > limits.maxRatio * static_cast<double>(packed)) {
                return Outcome(Kind::Rejected, where + ": entry \"" + name + "\" unpacks " +
                                                   std::to_string(entry.size) + " bytes from " +
                                                   std::to_string(packed) + ", an unlikely ratio");
            }
            total += static_cast<int64_t>(entry.size);
            // The entry is compared unsigned on its own because a size beyond int64_t turns
            // negative in the sum and would pass the second test.
            if (entry.size > static_cast<zip_uint64_t>(limits.maxTotalBytes) ||
                total > limits.maxTotalBytes) {
                return Outcome(Kind::Rejected, where + " unpacks to more than " +
                                                   std::to_string(limits.maxTotalBytes) + " bytes");
            }
        }
        entries.push_back(std::move(entry));
    }

    std::error_code ec;
    // Checked before the staging folder is made, so a refusal here leaves the disk as it was.
    if (fs::exists(folder, ec)) {
        return Outcome(Kind::Failed, folder.string() + " already exists; nothing was unpacked over it");
    }
    const fs::path staging = ZipStagingFolder(folder);
    // Runs for the same target must not overlap, because they would share this folder and clear it
    // under each other.
    fs::remove_all(staging, ec);  // what a run that stopped half-way left
    fs::create_directories(staging, ec);
    if (ec) {
        return Outcome(Kind::Failed, "cannot create " + staging.string() + ": " + ec.message());
    }
    // Used for every failure once staging exists. Clean-up errors go to their own variable, so the
    // caller gets the first problem and not one from the removal.
    auto abandon = [&](Kind kind, std::string message) {
        std::error_code ignored;
        fs::remove_all(staging, ignored);
        return Outcome(kind, std::move(message));
    };

    // Starts as Failed and becomes Extracted only after the rename. Its byte count covers finished
    // files, so the running entry's bytes are added separately when the total is tested.
    ZipOutcome done;
    // One buffer serves all entries; its size also sets how much is unpacked between two looks at
    // the stop flag.
    std::vector<char> block(64 * 1024);
    for (const Entry& entry : entries) {
        const fs::path target = staging / entry.path;
        if (entry.directory) {
            fs::create_directories(target, ec);
            if (ec) {
                return abandon(FolderErrorKind(ec), "cannot create " + target.string() + ": " + ec.message());
            }
            continue;
        }
        // An archive need not list its folders, so a file's parents are made even if no folder
        // entry came before it.
        fs::create_directories(target.parent_path(), ec);
        if (ec) {
            return abandon(FolderErrorKind(ec),
                           "cannot create " + target.parent_path().string() + ": " + ec.message());
        }
        std::unique_ptr<zip_file_t, ZipFileCloser> in(zip_fopen_index(zip.get(), entry.index, 0));
        if (!in) {
            return abandon(Kind::Rejected, where + ": entry \"" + entry.path.string() +
                                               "\" cannot be read: " + zip_strerror(zip.get()));
        }
        // A name seen twice, or anything already there, is refused rather than written through.
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            // EEXIST means two entries lead to one path, such as "a/b" and "a/./b", which is the
            // archive's fault; other errors are local.
            const bool duplicate = errno == EEXIST;
            return abandon(duplicate ? Kind::Rejected : Kind::Failed,
                           "cannot write " + target.string() + ": " + std::strerror(errno));
        }
        zip_uint64_t written = 0;
        bool ok = true;
        std::string problem;
        Kind problemKind = Kind::Rejected;
        for (;;) {
            if (stop != nullptr && stop->load()) {
                ok = false;
                problemKind = Kind::Failed;
                problem = "stopped before " + where + " was unpacked";
                break;
            }
            const zip_int64_t n = zip_fread(in.get(), block.data(), block.size());
            // Damage may show only at the end of an entry, when the checksum is compared, so the
            // loop must read on until 0 or an error.
            if (n < 0) {
                ok = false;
                problem = where + ": entry \"" + entry.path.string() +
                          "\" is damaged: " + zip_file_strerror(in.get());
                break;
            }
            if (n == 0) {
                break;
            }
            // Counted before the block is written, so excess data never reaches the file: an entry
            // declared as 100 bytes whose first block brings 150 is refused with nothing of it
            // written.
            written += static_cast<zip_uint64_t>(n);
            // The sizes in the directory are the archive's word; the bytes are what counts.
            if (written > entry.size || done.bytes + static_cast<int64_t>(written) > limits.maxTotalBytes) {
                ok = false;
                problem = where + ": entry \"" + entry.path.string() + "\" holds more than it declares";
                break;
            }
            const char* p = block.data();
            size_t left = static_cast<size_t>(n);
            while (left > 0) {
                // write may take only part of the block, so p and left move on by what it
                // accepted; an interrupted call is simply repeated.
                const ssize_t w = ::write(fd, p, left);
                if (w < 0) {
                    if (errno == EINTR) {
                        continue;
                    }
                    ok = false;
                    problemKind = Kind::Failed;
                    problem = "cannot write " + target.string() + ": " + std::strerror(errno);
                    break;
                }
                p += w;
                left -= static_cast<size_t>(w);
            }
            // The break inside the write loop leaves only that loop; this one ends the entry.
            if (!ok) {
                break;
            }
        }
        // The descriptor is closed on every path. close can report a delayed write error, which
        // counts only if no earlier problem is already recorded.
        if (::close(fd) != 0 && ok) {
            ok = false;
            problemKind = Kind::Failed;
            problem = "cannot finish writing " + target.string() + ": " + std::strerror(errno);
        }
        if (!ok) {
            return abandon(problemKind, problem);
        }
        done.files += 1;
        done.bytes += static_cast<int64_t>(written);
    }
    // The target name appears in one step, with all files already written and closed.
    fs::rename(staging, folder, ec);
    if (ec) {
        return abandon(Kind::Failed,
                       "cannot move " + staging.string() + " to " + folder.string() + ": " + ec.message());
    }
    done.kind = Kind::Extracted;
    done.message = where + " unpacked into " + folder.string();
    return done;
}

}  // namespace engine
