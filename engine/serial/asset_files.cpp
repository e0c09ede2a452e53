/*
 * Maps asset names to .json files under a folder, lists the names found there, explains a missing
 * one and reads a file's text. A name is a relative path without the extension, and IsValidName
 * sets which names are allowed. Missing builds its message from PathOf and NamesIn; ReadText works
 * on a path alone and reports failure through its result and the reason.
 */
#include "engine/serial/asset_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "engine/core/error.h"

namespace engine {

bool AssetFiles::IsValidName(std::string_view name) {
  if (name.empty()) return false;
  std::size_t start = 0;
  // The bound includes size() so that a trailing slash is caught: for "a/" the second part starts
  // at 2, equal to the size, and is empty, so the name is refused. A leading or doubled slash also
  // gives an empty part.
  while (start <= name.size()) {
    auto slash = name.find('/', start);
    std::string_view part =
        name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part) {
      bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
                c == '.' || c == ' ';
      if (!ok) return false;
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

std::filesystem::path AssetFiles::PathOf(const std::filesystem::path& folder, std::string_view name) {
  // The extension is appended to the text, not swapped in, so "v1.2" becomes "v1.2.json" and keeps
  // its ".2".
  return folder / (std::string(name) + ".json");
}

std::vector<std::string> AssetFiles::NamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // The error code form does not throw: a folder that can't be opened gives an empty list, and a
  // failure midway ends it with the names found so far. Subfolders are not entered, so names with
  // a slash are not listed.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const auto& path = it->path();
    std::error_code ignored;
    if (path.extension() == ".json" && it->is_regular_file(ignored) && IsValidName(path.stem().string()))
      names.push_back(path.stem().string());
  }
  // Directory order is unspecified; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

std::string AssetFiles::Missing(const std::filesystem::path& folder, std::string_view name, const std::string& what) {
  const auto path = PathOf(folder, name);
  // exists() reports a plain "not there" without an error; other failures (a name too long)
  // are left to the read, which says what went wrong.
  if (std::error_code failure; std::filesystem::exists(path, failure) || failure) return "";
  std::string known;
  for (const auto& entry : NamesIn(folder)) known += (known.empty() ? "" : ", ") + entry;
  return path.string() + ": no such " + what + " (" + what + "s: " + (known.empty() ? "none" : known) + ")";
}

bool AssetFiles::ReadText(const std::filesystem::path& file, std::string& text, std::string* why) {
  auto fail = [&](std::string reason) {
    engine::SetError(why, std::move(reason));
    return false;
  };
  // Non-blocking, so that opening a pipe with no writer returns at once and is refused below.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(std::strerror(errno));
  // Closes the descriptor on every return below, early failures included.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  // Asking the open descriptor, not the path, means the checks describe the very file that is
  // read, even if the path is replaced meanwhile.
  if (::fstat(fd, &info) != 0) return fail(std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return fail(S_ISDIR(info.st_mode) ? "a folder, not a file" : "not a regular file");
  if (static_cast<std::uintmax_t>(info.st_size) > kMaxFileBytes)
    return fail("larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB");
  std::string content;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      // A signal interrupted the read before it got any data, so it is simply tried again.
      if (errno == EINTR) continue;
      return fail(std::strerror(errno));
    }
    if (got == 0) break;
    // The size was checked before reading, but a file may grow while it is read.
    if (content.size() + static_cast<std::size_t>(got) > kMaxFileBytes)
      return fail("larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB");
    content.append(buffer, static_cast<std::size_t>(got));
  }
  // text is assigned only after a complete read, so a failure leaves the caller's string as it
  // was.
  text = std::move(content);
  return true;
}

}  // namespace engine
