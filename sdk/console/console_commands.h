#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/console/console_unlock.h"

namespace Plumkin {

// A typed command: its name, what it does, and the callback that gets the whole typed line.
struct DebugConsoleCommand {
  std::string command;
  std::string description;
  std::function<void(const std::string& line)> commandCallback;
};

// The commands of the open console, and the few also accepted while it is locked. Both lists
// keep the order commands were first added in; adding a name again replaces it in place.
class ConsoleCommands {
 public:
  void Add(const std::string& name, const std::string& description, std::function<void(const std::string&)> callback,
           bool enable_on_locked_console);
  const DebugConsoleCommand* Find(std::string_view name) const { return FindIn(command_list_, name); }
  const DebugConsoleCommand* FindLocked(std::string_view name) const { return FindIn(locked_command_list_, name); }
  const std::vector<DebugConsoleCommand>& command_list() const { return command_list_; }
  const std::vector<DebugConsoleCommand>& locked_command_list() const { return locked_command_list_; }
  // "List of all available commands:" and one "'name' - description" line per command.
  std::string ListAll() const;

 private:
  static const DebugConsoleCommand* FindIn(const std::vector<DebugConsoleCommand>& list, std::string_view name);
  static void Put(std::vector<DebugConsoleCommand>& list, DebugConsoleCommand command);

  std::vector<DebugConsoleCommand> command_list_;
  std::vector<DebugConsoleCommand> locked_command_list_;
};

// What a line typed into the console's field does.
struct TypedLine {
  enum class Action { Nothing, Run, NotFound, Unlock, Close };
  Action action = Action::Nothing;
  std::string word;                              // the text before the first space
  const DebugConsoleCommand* command = nullptr;  // for Run

  // On an open console a known command runs and an unknown one is reported; on a locked one the
  // right phrase unlocks, a locked-console command runs and anything else closes the field.
  static TypedLine Decide(const std::string& line, bool consoleOpen, const UnlockCheck& unlock,
                          const ConsoleCommands& commands);
  static std::string WordOf(std::string_view line) { return std::string(line.substr(0, line.find(' '))); }
  static std::string NotFoundText(const std::string& word);
};

}  // namespace Plumkin
