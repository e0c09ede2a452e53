#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Which file is at a path and how it was last written: equal stamps mean the same, unchanged file
// (a replaced or rewritten one gets another inode, size or modification time).
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modified_ns = 0;
  bool operator==(const FileStamp&) const = default;
};

// Whole-file reads and crash-safe writes. No operation throws; failures are reported by the result.
class Files {
 public:
  // The whole file as bytes; nothing when it is missing, not a regular file or unreadable.
  static std::optional<std::string> ReadText(const std::filesystem::path& path);

  // Replaces the file's content so that a crash or a failure at any point leaves either the old or
  // the new content, never a mix: the text goes to a unique temporary file beside the target, is
  // flushed to disk, renamed over the target, and the folder is synced. On failure the temporary
  // file is removed, the old file is untouched and the result is false. The folder must exist.
  // `FolderFlush::Later` leaves the folder's flush to a rename that follows in the same folder and
  // syncs it (Replace, Copy): one flush then makes both renames durable.
  enum class FolderFlush { Now, Later };
  static bool WriteAtomic(const std::filesystem::path& path, std::string_view content,
                          FolderFlush folderFlush = FolderFlush::Now);

  // Promotes `source` to `destination` in one rename. When `backup` is given and `destination`
  // exists, the old destination is kept as `backup` (replacing an earlier one) first, so that
  // `destination` exists at every moment. Afterwards `source` no longer exists under its name.
  static bool Replace(const std::filesystem::path& source, const std::filesystem::path& destination,
                      const std::filesystem::path& backup = {});

  // Adds `content` at the end of an existing file and flushes it to disk. A failure can leave
  // part of it written.
  static bool AppendDurable(const std::filesystem::path& path, std::string_view content);
  // The same without the flush: the system writes it out in its own time.
  static bool Append(const std::filesystem::path& path, std::string_view content);

  // Copies a file's content to `to` with WriteAtomic.
  static bool Copy(const std::filesystem::path& from, const std::filesystem::path& to);

  static bool Exists(const std::filesystem::path& path);
  // Nothing when there is no file at `path`.
  static std::optional<FileStamp> Stamp(const std::filesystem::path& path);
  // True when nothing is left at `path` (it was removed or was never there). Removes a file or an
  // empty folder.
  static bool Remove(const std::filesystem::path& path);
  // True when `path` is a folder afterwards.
  static bool CreateDirectories(const std::filesystem::path& path);

  // Removes what WriteAtomic and Replace leave beside `target` when the process dies before their
  // rename (`<name>.new.*`, `<name>.link.*`). Meant for start-up, before anything writes `target`.
  static void RemoveInterruptedWrites(const std::filesystem::path& target);
};

}  // namespace engine
