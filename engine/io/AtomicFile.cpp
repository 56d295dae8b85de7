#include "engine/io/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string Errno(const char* what, const fs::path& path) {
    return fmt::format("{} {}: {}", what, path.string(), std::strerror(errno));
}

}  // namespace

fs::path TemporaryPathFor(const fs::path& target) {
    fs::path temporary = target;
    temporary += ".tmp";
    return temporary;
}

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

bool WriteTemporaryFile(const fs::path& temporary, std::string_view text, std::string& error) {
    // A leftover (a write that died, or something planted) goes first; unlink removes a
    // symlink itself, never its target.
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) {
        error = Errno("cannot remove the leftover", temporary);
        return false;
    }
    return WriteNewFile(temporary, text, error);
}

bool ReplaceWithTemporary(const fs::path& temporary, const fs::path& target, std::string& error) {
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        error = Errno("cannot rename the new file over", target);
        ::unlink(temporary.c_str());
        return false;
    }
    // Without this the rename itself may not survive a power cut.
    fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0) {
        // The new file is in place; only its durability is in doubt.
        log::Warning("{} written, but {}", target.string(), Errno("cannot flush the folder", folder));
        if (dir >= 0) {
            ::close(dir);
        }
        return true;
    }
    ::close(dir);
    return true;
}

bool WriteFileAtomically(const fs::path& target, std::string_view text, std::string& error) {
    fs::path temporary = TemporaryPathFor(target);
    return WriteTemporaryFile(temporary, text, error) && ReplaceWithTemporary(temporary, target, error);
}

}  // namespace engine
