#pragma once
// Whole files only: a file is written under a new name beside its target
// (a leftover there is removed, never followed), flushed, renamed over the
// target and the folder flushed, so a crash at any moment leaves either the
// old or the new file, never a part. For the save, the settings and replays.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Replaces `target` so that a crash at any moment leaves either the old or the new file whole.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view text, std::string& error);
// The two halves of WriteFileAtomically; a write that stops between them leaves `target` untouched.
bool WriteTemporaryFile(const std::filesystem::path& temporary, std::string_view text, std::string& error);
bool ReplaceWithTemporary(const std::filesystem::path& temporary, const std::filesystem::path& target,
                          std::string& error);
// "<target>.tmp".
std::filesystem::path TemporaryPathFor(const std::filesystem::path& target);
// Writes the whole text to a file that must not exist yet (O_EXCL|O_NOFOLLOW: a symlink or FIFO
// planted at the name is neither followed nor opened) and flushes it; a part written is removed.
bool WriteNewFile(const std::filesystem::path& file, std::string_view text, std::string& error);

}  // namespace engine
