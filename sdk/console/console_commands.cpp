/*
 * Keeps the console's commands in two lists and decides what a typed line does. Add fills the
 * lists through Put, and TypedLine::Decide looks up the line's first word in the list that fits
 * the console's state. Decide changes nothing itself: it returns an action and a pointer to the
 * command, and running the callback is left to the caller.
 */
#include "sdk/console/console_commands.h"

#include <algorithm>

namespace Plumkin {

void ConsoleCommands::Add(const std::string& name, const std::string& description,
                          std::function<void(const std::string&)> callback, bool enable_on_locked_console) {
  DebugConsoleCommand command{name, description, std::move(callback)};
  // This copy has to come first, because the next line moves from command.
  if (enable_on_locked_console) Put(locked_command_list_, command);
  Put(command_list_, std::move(command));
}

const DebugConsoleCommand* ConsoleCommands::FindIn(const std::vector<DebugConsoleCommand>& list,
                                                   std::string_view name) {
  auto found = std::find_if(list.begin(), list.end(), [&](const DebugConsoleCommand& c) { return c.command == name; });
  // The pointer goes into the vector, so an Add that grows the list can leave it dangling; use it
  // before adding more commands.
  return found == list.end() ? nullptr : &*found;
}

void ConsoleCommands::Put(std::vector<DebugConsoleCommand>& list, DebugConsoleCommand command) {
  auto found = std::find_if(list.begin(), list.end(),
                            [&](const DebugConsoleCommand& c) { return c.command == command.command; });
  if (found != list.end()) {
    *found = std::move(command);
  } else {
    list.push_back(std::move(command));
  }
}

std::string ConsoleCommands::ListAll() const {
  std::string text = "List of all available commands:";
  for (const DebugConsoleCommand& c : command_list_) text += "\n'" + c.command + "' - " + c.description;
  return text;
}

TypedLine TypedLine::Decide(const std::string& line, bool consoleOpen, const UnlockCheck& unlock,
                            const ConsoleCommands& commands) {
  TypedLine result;
  result.word = WordOf(line);
  if (consoleOpen) {
    // An empty line, or one that starts with a space, has an empty word and does nothing.
    if (result.word.empty()) return result;
    result.command = commands.Find(result.word);
    result.action = result.command ? Action::Run : Action::NotFound;
    return result;
  }
  // The whole line is tested here, not just its first word, and before the commands, so the phrase
  // wins over a command of the same name.
  if (unlock.Matches(line)) {
    result.action = Action::Unlock;
    return result;
  }
  result.command = commands.FindLocked(result.word);
  result.action = result.command ? Action::Run : Action::Close;
  return result;
}

std::string TypedLine::NotFoundText(const std::string& word) {
  return "Command '" + word + "' not found, use 'help' to get all commands";
}

}  // namespace Plumkin
