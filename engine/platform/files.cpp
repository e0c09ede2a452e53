#include "engine/platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // close() reports deferred write errors on some file systems, so its result matters.
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

fs::path FolderOf(const fs::path& path) {
  fs::path folder = path.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

bool WriteAll(int fd, std::string_view content) {
  while (!content.empty()) {
    ssize_t written = ::write(fd, content.data(), content.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Makes a finished rename durable. File systems that cannot sync a folder (EINVAL) give no
// stronger guarantee to ask for, so that is not a failure.
bool SyncFolder(const fs::path& folder) {
  FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid()) return false;
  return ::fsync(fd.get()) == 0 || errno == EINVAL;
}

// A fresh name beside `target` that no other writer (thread or process) can be using.
FileDescriptor CreateUniqueBeside(const fs::path& target, fs::path& created) {
  static std::atomic<unsigned> counter{0};
  const std::string stem = target.filename().string() + ".new." + std::to_string(::getpid()) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = FolderOf(target) / (stem + std::to_string(counter++));
    int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      created = candidate;
      return FileDescriptor(fd);
    }
    if (errno != EEXIST) break;
  }
  return FileDescriptor(-1);
}

// The old file stays reachable under its name while a second name for it is made, so there is
// no moment without a destination file. A hard link costs nothing; a copy serves where links
// are refused.
bool KeepAsBackup(const fs::path& destination, const fs::path& backup) {
  static std::atomic<unsigned> counter{0};
  fs::path link = FolderOf(backup) / (backup.filename().string() + ".link." + std::to_string(::getpid()) + "." +
                                      std::to_string(counter++));
  if (::link(destination.c_str(), link.c_str()) == 0) {
    const bool renamed = ::rename(link.c_str(), backup.c_str()) == 0;
    // A rename between two names of the same file (a kill between the two renames of an earlier
    // Replace leaves the backup and the destination as one file) succeeds without removing the
    // old name.
    ::unlink(link.c_str());
    return renamed;
  }
  return Files::Copy(destination, backup);
}

}  // namespace

std::optional<std::string> Files::ReadText(const fs::path& path) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return std::nullopt;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  std::string text;
  text.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[1 << 16];
  while (true) {
    ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (count == 0) break;
    text.append(buffer, static_cast<std::size_t>(count));
  }
  return text;
}

bool Files::WriteAtomic(const fs::path& path, std::string_view content, FolderFlush folderFlush) {
  if (path.filename().empty()) return false;
  fs::path temporary;
  FileDescriptor fd = CreateUniqueBeside(path, temporary);
  if (!fd.valid()) return false;
  bool written = WriteAll(fd.get(), content) && ::fsync(fd.get()) == 0;
  written = fd.Close() && written;
  if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  // The new content is in place from here on; a folder that cannot be synced only weakens
  // durability across a power cut, so it is reported but does not undo the write.
  if (folderFlush == FolderFlush::Now && !SyncFolder(FolderOf(path))) {
    Log::Warning("Could not sync the folder of " + path.string() + ": " + std::strerror(errno));
  }
  return true;
}

bool Files::Replace(const fs::path& source, const fs::path& destination, const fs::path& backup) {
  struct stat info {};
  if (::stat(source.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (!backup.empty() && ::access(destination.c_str(), F_OK) == 0 && !KeepAsBackup(destination, backup)) {
    return false;
  }
  if (::rename(source.c_str(), destination.c_str()) != 0) return false;
  SyncFolder(FolderOf(destination));
  if (!backup.empty() && FolderOf(backup) != FolderOf(destination)) SyncFolder(FolderOf(backup));
  return true;
}

namespace {
bool AppendTo(const fs::path& path, std::string_view content, bool flush) {
  FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
  if (!fd.valid()) return false;
  const bool written = WriteAll(fd.get(), content) && (!flush || ::fsync(fd.get()) == 0);
  return fd.Close() && written;
}
}  // namespace

bool Files::AppendDurable(const fs::path& path, std::string_view content) { return AppendTo(path, content, true); }

bool Files::Append(const fs::path& path, std::string_view content) { return AppendTo(path, content, false); }

bool Files::Copy(const fs::path& from, const fs::path& to) {
  std::optional<std::string> content = ReadText(from);
  return content && WriteAtomic(to, *content);
}

bool Files::Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

std::optional<FileStamp> Files::Stamp(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileStamp{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                   static_cast<std::uint64_t>(info.st_size),
                   static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

bool Files::Remove(const fs::path& path) {
  std::error_code error;
  fs::remove(path, error);
  return !error && !Exists(path);
}

bool Files::CreateDirectories(const fs::path& path) {
  std::error_code error;
  fs::create_directories(path, error);
  return fs::is_directory(path, error);
}

void Files::RemoveInterruptedWrites(const fs::path& target) {
  const std::string name = target.filename().string();
  if (name.empty()) return;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(FolderOf(target), error)) {
    const std::string found = entry.path().filename().string();
    if (found.starts_with(name + ".new.") || found.starts_with(name + ".link.")) Remove(entry.path());
  }
}

}  // namespace engine
