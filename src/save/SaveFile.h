#pragma once
// File handling of the save: whole reads, atomic replacement (temporary file,
// fsync, rename, fsync of the folder), and keeping bad files aside by name.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"

namespace reef {

class SaveFile {
public:
    enum class ReadStatus { Read, Missing, Failed };

    static ReadStatus ReadWhole(const std::filesystem::path& file, std::string& text, std::string& error);

    // Replaces `target` so that a crash at any moment leaves either the old or the new file whole.
    static bool WriteAtomically(const std::filesystem::path& target, std::string_view text,
                                std::string& error);
    // The two halves of WriteAtomically; a write that stops between them leaves `target` untouched.
    static bool WriteTemporary(const std::filesystem::path& temporary, std::string_view text,
                               std::string& error);
    static bool ReplaceWith(const std::filesystem::path& temporary, const std::filesystem::path& target,
                            std::string& error);
    static std::filesystem::path TemporaryPathFor(const std::filesystem::path& target);

    // "<file>.bad-<local time>" with "-2", "-3" … added until the name is free.
    static std::filesystem::path FreeBadPathFor(const std::filesystem::path& file,
                                                const engine::DateTime& now);
    // Moves (or copies) `file` to a free bad name; never replaces an existing file.
    static bool MoveAside(const std::filesystem::path& file, const engine::DateTime& now,
                          std::filesystem::path& movedTo, std::string& error);
    static bool CopyAside(const std::filesystem::path& file, const engine::DateTime& now,
                          std::filesystem::path& copiedTo, std::string& error);
};

}  // namespace reef
