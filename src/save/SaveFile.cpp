#include "src/save/SaveFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/io/JsonReader.h"

namespace reef {

namespace fs = std::filesystem;

namespace {

std::string Errno(const char* what, const fs::path& path) {
    return fmt::format("{} {}: {}", what, path.string(), std::strerror(errno));
}

// "2026-12-22T23:40:49+01:00" -> "20261222T234049": the local wall time, sortable.
std::string Stamp(const engine::DateTime& now) {
    std::string iso = now.ToIso8601();
    std::string out;
    for (char c : iso.substr(0, 19)) {
        if (c != '-' && c != ':') {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

SaveFile::ReadStatus SaveFile::ReadWhole(const fs::path& file, std::string& text, std::string& error) {
    std::error_code ec;
    fs::file_status status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found) {
        return ReadStatus::Missing;
    }
    if (ec) {
        error = fmt::format("cannot look at {}: {}", file.string(), ec.message());
        return ReadStatus::Failed;
    }
    if (status.type() != fs::file_type::regular) {
        error = fmt::format("{} is not a regular file", file.string());
        return ReadStatus::Failed;
    }
    // Bounded and without blocking: no record comes near the limit, and the file may have been swapped.
    if (!engine::ReadFileBounded(file, engine::JsonLimits::Record().maxBytes, text, error)) {
        return ReadStatus::Failed;
    }
    return ReadStatus::Read;
}

fs::path SaveFile::TemporaryPathFor(const fs::path& target) {
    fs::path temporary = target;
    temporary += ".tmp";
    return temporary;
}

namespace {

// Writes the whole text to a file that must not exist yet and flushes it; a
// file left behind by a failure is removed, so only whole files ever stay.
bool WriteNewFile(const fs::path& file, std::string_view text, std::string& error) {
    // O_EXCL with O_NOFOLLOW: a symlink or FIFO planted at this name is neither followed nor opened.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = Errno("cannot create", file);
        return false;
    }
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            error = Errno("cannot write", file);
            ::close(fd);
            ::unlink(file.c_str());
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        error = Errno("cannot flush", file);
        ::close(fd);
        ::unlink(file.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        error = Errno("cannot close", file);
        ::unlink(file.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool SaveFile::WriteTemporary(const fs::path& temporary, std::string_view text, std::string& error) {
    // A leftover (a write that died, or something planted) goes first; unlink removes a
    // symlink itself, never its target.
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) {
        error = Errno("cannot remove the leftover", temporary);
        return false;
    }
    return WriteNewFile(temporary, text, error);
}

bool SaveFile::ReplaceWith(const fs::path& temporary, const fs::path& target, std::string& error) {
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        error = Errno("cannot rename the new save over", target);
        ::unlink(temporary.c_str());
        return false;
    }
    // Without this the rename itself may not survive a power cut.
    fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0) {
        // The new file is in place; only its durability is in doubt.
        engine::log::Warning("save written, but {}", Errno("cannot flush the folder", folder));
        if (dir >= 0) {
            ::close(dir);
        }
        return true;
    }
    ::close(dir);
    return true;
}

bool SaveFile::WriteAtomically(const fs::path& target, std::string_view text, std::string& error) {
    fs::path temporary = TemporaryPathFor(target);
    return WriteTemporary(temporary, text, error) && ReplaceWith(temporary, target, error);
}

fs::path SaveFile::FreeBadPathFor(const fs::path& file, const engine::DateTime& now) {
    fs::path base = file;
    base += fmt::format(".bad-{}", Stamp(now));
    fs::path candidate = base;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(candidate, ec)); ++n) {
        candidate = base;
        candidate += fmt::format("-{}", n);
    }
    return candidate;
}

bool SaveFile::MoveAside(const fs::path& file, const engine::DateTime& now, fs::path& movedTo,
                         std::string& error) {
    movedTo = FreeBadPathFor(file, now);
    if (::rename(file.c_str(), movedTo.c_str()) != 0) {
        error = Errno(fmt::format("cannot move {} aside to", file.string()).c_str(), movedTo);
        return false;
    }
    return true;
}

bool SaveFile::CopyAside(const fs::path& file, const engine::DateTime& now, fs::path& copiedTo,
                         std::string& error) {
    copiedTo = FreeBadPathFor(file, now);
    std::string text;
    ReadStatus read = ReadWhole(file, text, error);
    if (read != ReadStatus::Read) {
        error = fmt::format("cannot copy {} aside: {}", file.string(),
                            read == ReadStatus::Missing ? "it is gone" : error);
        return false;
    }
    // Written whole or not at all: a copy cut short by a full disk would pass for the player's file.
    std::string why;
    if (!WriteNewFile(copiedTo, text, why)) {
        error = fmt::format("cannot copy {} aside: {}", file.string(), why);
        return false;
    }
    return true;
}

}  // namespace reef
