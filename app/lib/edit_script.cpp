/*
 * Turns a JSON script into a list of editor actions, checking each one as it is read.
 * LoadEditScript reads the file and hands the text to ParseEditScript, which runs ParseAction over
 * the "actions" list in order. The first bad action rejects the script as a whole, with its index
 * in the message. Nothing is carried out here, and handle targets are kept as a track path and an
 * index, since no scene is at hand to look them up in.
 */
#include "app/lib/edit_script.h"

#include <algorithm>

#include "app/lib/input_files.h"
#include "app/lib/input_script.h"
#include "engine/core/error.h"
#include "engine/serial/field_values.h"
#include "engine/serial/json_text.h"

namespace app {
namespace {

using engine::Json;
namespace fv = engine::field_values;

// The names a script may press; another name is an error rather than a key that does nothing.
const char* const kKeys[] = {"c", "a", "p", "s", "z", "tab"};

// A missing key is a success and leaves `out` as it was, so the caller's default stands. A value
// of another type, such as 1 or "true", is refused.
bool ReadFlag(const Json& a, const char* key, bool& out, std::string* why) {
  auto flag = a.find(key);
  if (flag == a.end()) return true;
  if (!flag->is_boolean()) {
    engine::SetError(why, "'" + std::string(key) + "' must be true or false, got " + fv::Describe(*flag));
    return false;
  }
  out = flag->get<bool>();
  return true;
}

// "handle" is looked at first, so it wins when an action also gives a world or screen point.
bool ReadTarget(const Json& a, EditAction& action, std::string* why) {
  if (auto handle = a.find("handle"); handle != a.end()) {
    // A value that is not an object counts as one where nothing was found, which lets the single
    // test below cover every malformed shape.
    const auto track = handle->is_object() ? handle->find("track") : handle->end();
    const auto point = handle->is_object() ? handle->find("point") : handle->end();
    // The integer test must come before get<int>. Negative indices are refused here; an upper
    // limit is not checked, as it depends on the path.
    if (track == handle->end() || !track->is_string() || point == handle->end() || !point->is_number_integer() ||
        point->get<int>() < 0) {
      engine::SetError(why, "'handle' must be {\"track\": path, \"point\": index}, got " + fv::Describe(*handle));
      return false;
    }
    action.space = EditAction::Space::Handle;
    action.track = track->get<std::string>();
    action.handle = point->get<int>();
    return true;
  }
  bool inWorld = false;
  switch (ReadScriptPoint(a, inWorld, action.point, why)) {
    case ScriptPointRead::Read:
      action.space = inWorld ? EditAction::Space::World : EditAction::Space::Screen;
      return true;
    case ScriptPointRead::Malformed: return false;
    case ScriptPointRead::Absent: break;
  }
  engine::SetError(why,
                   "needs \"world\": [x, y], \"screen\": [x, y] or \"handle\": {\"track\": path, \"point\": index}");
  return false;
}

std::optional<EditAction> ParseAction(const Json& a, std::string* why) {
  if (!a.is_object()) {
    engine::SetError(why, "expected an object, got " + fv::Describe(a));
    return std::nullopt;
  }
  EditAction action;
  const auto verbAt = a.find("do");
  // A missing or non-string "do" becomes an empty verb, which matches no branch and ends in the
  // error below.
  const std::string verb = verbAt != a.end() && verbAt->is_string() ? verbAt->get<std::string>() : "";
  if (verb == "down" || verb == "click") {
    action.input.kind = EditInput::Kind::Down;
    // A click is stored as a press with this flag set, so whoever runs the action has to add the
    // release.
    action.click = verb == "click";
  } else if (verb == "move") {
    action.input.kind = EditInput::Kind::Move;
  } else if (verb == "up") {
    action.input.kind = EditInput::Kind::Up;
  } else if (verb == "key") {
    action.input.kind = EditInput::Kind::Key;
  } else {
    engine::SetError(why, "'do' must be down, move, up, click or key, got " +
                              (verbAt == a.end() ? std::string("nothing") : fv::Describe(*verbAt)));
    return std::nullopt;
  }
  if (!ReadFlag(a, "shift", action.input.shift, why) || !ReadFlag(a, "ctrl", action.input.ctrl, why))
    return std::nullopt;
  // Key actions end inside this block, so a target or a button written beside them is ignored.
  if (action.input.kind == EditInput::Kind::Key) {
    const auto key = a.find("key");
    const std::string name = key != a.end() && key->is_string() ? key->get<std::string>() : "";
    if (std::find(std::begin(kKeys), std::end(kKeys), name) == std::end(kKeys)) {
      engine::SetError(why, "'key' must be c, a, p, s, z or tab, got " +
                                (key == a.end() ? std::string("nothing") : fv::Describe(*key)));
      return std::nullopt;
    }
    action.input.key = name;
    return action;
  }
  if (auto button = a.find("button"); button != a.end()) {
    // Comparing the JSON value directly also refuses values that are not strings.
    if (*button != "left" && *button != "right") {
      engine::SetError(why, "'button' must be left or right, got " + fv::Describe(*button));
      return std::nullopt;
    }
    action.input.secondary = *button == "right";
  }
  if (!ReadTarget(a, action, why)) return std::nullopt;
  return action;
}

}  // namespace

// `source` is used for messages alone; it names the script in front of each error.
std::optional<std::vector<EditAction>> ParseEditScript(const std::string& text, const std::string& source,
                                                       std::string* error) {
  Json doc;
  if (!engine::JsonText::Parse(text, source, doc, error)) return std::nullopt;
  const auto actions = doc.is_object() ? doc.find("actions") : doc.end();
  // The object test comes first because `actions` is a usable result of find only for an object.
  if (!doc.is_object() || actions == doc.end() || !actions->is_array()) {
    engine::SetError(error, source + ": expected a JSON object with an \"actions\" list");
    return std::nullopt;
  }
  std::vector<EditAction> out;
  for (std::size_t i = 0; i < actions->size(); ++i) {
    std::string why;
    auto action = ParseAction((*actions)[i], &why);
    if (!action) {
      // Indices in messages count from 0, so the first action is "action 0".
      engine::SetError(error, source + ": action " + std::to_string(i) + ": " + why);
      return std::nullopt;
    }
    out.push_back(std::move(*action));
  }
  return out;
}

std::optional<std::vector<EditAction>> LoadEditScript(const std::string& path, std::string* error) {
  std::string text;
  if (!ReadInputFile(path, text, error, "the script")) return std::nullopt;
  return ParseEditScript(text, path, error);
}

}  // namespace app
