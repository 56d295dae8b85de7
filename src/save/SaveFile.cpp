/*
 * Reads the save file whole, replaces it atomically through the engine's file helpers, and puts a
 * bad file aside under a free name. MoveAside and CopyAside both take their target from
 * FreeBadPathFor; the first renames the file away, the second reads it with ReadWhole and writes a
 * new one, leaving the original in place. Failures come back as a status or as false, with the
 * reason in error.
 */
#include "src/save/SaveFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/JsonReader.h"

namespace reef {

namespace fs = std::filesystem;

namespace {

// Reads errno when it runs, so it belongs directly after the failed system call.
std::string Errno(const char* what, const fs::path& path) {
    return fmt::format("{} {}: {}", what, path.string(), std::strerror(errno));
}

// "2026-12-22T23:40:49+01:00" -> "20261222T234049": the local wall time, sortable.
std::string Stamp(const engine::DateTime& now) {
    std::string iso = now.ToIso8601();
    std::string out;
    // The first 19 characters end with the seconds, so a fraction or a zone offset is dropped.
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
    // Tested before ec, because a missing file can set the error code too and must still count as
    // Missing, for which error is left untouched.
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
    return engine::TemporaryPathFor(target);
}

bool SaveFile::WriteTemporary(const fs::path& temporary, std::string_view text, std::string& error) {
    return engine::WriteTemporaryFile(temporary, text, error);
}

bool SaveFile::ReplaceWith(const fs::path& temporary, const fs::path& target, std::string& error) {
    return engine::ReplaceWithTemporary(temporary, target, error);
}

bool SaveFile::WriteAtomically(const fs::path& target, std::string_view text, std::string& error) {
    return engine::WriteFileAtomically(target, text, error);
}

fs::path SaveFile::FreeBadPathFor(const fs::path& file, const engine::DateTime& now) {
    fs::path base = file;
    base += fmt::format(".bad-{}", Stamp(now));
    fs::path candidate = base;
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link also counts as a taken name.
    // Numbering starts at 2 because the plain name is the first.
    for (int n = 2; fs::exists(fs::symlink_status(candidate, ec)); ++n) {
        candidate = base;
        candidate += fmt::format("-{}", n);
    }
    return candidate;
}

bool SaveFile::MoveAside(const fs::path& file, const engine::DateTime& now, fs::path& movedTo,
                         std::string& error) {
    movedTo = FreeBadPathFor(file, now);
    // rename would silently replace an existing target, which is why a free name is looked for
    // first.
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
        // ReadWhole gives no reason for a missing file, so that case gets its own wording.
        error = fmt::format("cannot copy {} aside: {}", file.string(),
                            read == ReadStatus::Missing ? "it is gone" : error);
        return false;
    }
    // Written whole or not at all: a copy cut short by a full disk would pass for the player's file.
    std::string why;
    if (!engine::WriteNewFile(copiedTo, text, why)) {
        error = fmt::format("cannot copy {} aside: {}", file.string(), why);
        return false;
    }
    return true;
}

}  // namespace reef
