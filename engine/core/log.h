#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The platform log: plain lines. Goes to stderr unless a sink is installed (tests capture it;
// the headless runner keeps stdout for its JSON).
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }
  static void Write(LogLevel level, std::string_view message);

  static void SetSink(Sink sink);
  static void ResetSink();
  // Also sees every line, whatever the sink does with it, on the thread that wrote it (an
  // in-game log viewer). Returns an id for RemoveListener.
  static int AddListener(Sink listener);
  static void RemoveListener(int id);
  // Lines below this level are dropped by the default sink (the headless runner keeps Info quiet).
  static void SetMinimumLevel(LogLevel level);
};

}  // namespace engine
