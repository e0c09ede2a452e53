/*
 * Sends each line to the listeners and then to one destination, an installed sink or stderr. The
 * shared state sits in function-local statics built on first use, so code that runs before main
 * can log too. Writing, changing the sink and changing the listeners take the same mutex, so
 * callbacks run while it is held.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}

std::vector<std::pair<int, Log::Sink>>& Listeners() {
  static std::vector<std::pair<int, Log::Sink>> listeners;
  return listeners;
}

LogLevel& MinimumLevel() {
  static LogLevel level = LogLevel::Info;
  return level;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}

// Background work (web requests) may log too; one line at a time reaches the sink.
std::recursive_mutex& SinkMutex() {
  // Recursive because a listener or sink that logs again on the same thread would otherwise
  // deadlock.
  static std::recursive_mutex mutex;
  return mutex;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  std::lock_guard lock(SinkMutex());
  for (const auto& [id, listener] : Listeners()) listener(level, message);
  if (auto& sink = CurrentSink()) {
    sink(level, message);
    return;
  }
  if (level < MinimumLevel()) return;
  // A string_view need not end in a null character, so its length is passed along.
  std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
}

void Log::SetSink(Sink sink) {
  std::lock_guard lock(SinkMutex());
  CurrentSink() = std::move(sink);
}

void Log::ResetSink() {
  std::lock_guard lock(SinkMutex());
  CurrentSink() = nullptr;
}
int Log::AddListener(Sink listener) {
  std::lock_guard lock(SinkMutex());
  static int nextId = 0;
  // Ids start at 1 and are not reused after a removal.
  Listeners().emplace_back(++nextId, std::move(listener));
  return nextId;
}

void Log::RemoveListener(int id) {
  std::lock_guard lock(SinkMutex());
  std::erase_if(Listeners(), [id](const auto& entry) { return entry.first == id; });
}

void Log::SetMinimumLevel(LogLevel level) { MinimumLevel() = level; }

}  // namespace engine
