/*
 * Turns a JSON script of timed pointer and typing actions into a list sorted by time, then plays
 * it through callbacks. Parsing checks the document, then each entry through ParseAction, and one
 * bad entry rejects the whole script. ScriptPlayer::Advance is called with the current time, asks
 * the locator where each due pointer action lands, and feeds the resulting position and button
 * state. Its index into the list only moves forward, so no action plays twice, and pointer and
 * button state carry over between calls.
 */
#include "app/lib/input_script.h"

#include <algorithm>

#include "app/lib/input_files.h"
#include "engine/core/error.h"
#include "engine/serial/field_values.h"
#include "engine/serial/json_text.h"

namespace app {
namespace {

using engine::Json;
namespace fv = engine::field_values;

// What a key held, for the end of a message: " (it is missing)" or ", got 5".
std::string Got(const Json& object, Json::const_iterator value) {
  // The iterator must come from this same object, because it is compared with that object's end.
  return value == object.end() ? " (it is missing)" : ", got " + fv::Describe(*value);
}

std::optional<ScriptAction> ParseAction(const Json& a, std::string* why) {
  if (!a.is_object()) {
    engine::SetError(why, "expected an object");
    return std::nullopt;
  }
  ScriptAction action;
  auto at = a.find("at");
  // The negated comparison also refuses NaN, which a plain "< 0" test would let through; 0 itself
  // passes.
  if (at == a.end() || !at->is_number() || !(at->get<double>() >= 0)) {
    engine::SetError(why, "'at' must be a time in seconds, 0 or more" + Got(a, at));
    return std::nullopt;
  }
  action.at = at->get<double>();
  static const std::pair<const char*, ScriptAction::Kind> kinds[] = {
      {"down", ScriptAction::Kind::Down}, {"move", ScriptAction::Kind::Move},
      {"up", ScriptAction::Kind::Up}, {"click", ScriptAction::Kind::Click}, {"type", ScriptAction::Kind::Type}};
  const auto verbAt = a.find("do");
  // A missing or non-string "do" becomes an empty verb, which matches no entry in the table, so it
  // ends in the same error as an unknown word.
  const std::string verb = verbAt != a.end() && verbAt->is_string() ? verbAt->get<std::string>() : "";
  auto kind = std::find_if(std::begin(kinds), std::end(kinds), [&](auto& k) { return verb == k.first; });
  if (kind == std::end(kinds)) {
    engine::SetError(why, "'do' must be down, move, up, click or type" + Got(a, verbAt));
    return std::nullopt;
  }
  action.kind = kind->second;
  // Typing has no position, so it returns before any target is read.
  if (action.kind == ScriptAction::Kind::Type) {
    auto text = a.find("text");
    if (text == a.end() || !text->is_string()) {
      engine::SetError(why, "'type' needs \"text\": a string" + Got(a, text));
      return std::nullopt;
    }
    action.text = text->get<std::string>();
    return action;
  }
  // "object" wins when a position is given as well; "world" and "screen" are then not even
  // checked.
  if (auto object = a.find("object"); object != a.end()) {
    if (!object->is_string()) {
      engine::SetError(why, "'object': " + fv::Expected("a path", *object));
      return std::nullopt;
    }
    action.space = ScriptAction::Space::Object;
    action.object = object->get<std::string>();
    return action;
  }
  bool inWorld = false;
  // A malformed point has already filled in the reason, so only an absent one goes on to the
  // message below.
  switch (ReadScriptPoint(a, inWorld, action.point, why)) {
    case ScriptPointRead::Read:
      action.space = inWorld ? ScriptAction::Space::World : ScriptAction::Space::Screen;
      return action;
    case ScriptPointRead::Malformed: return std::nullopt;
    case ScriptPointRead::Absent: break;
  }
  engine::SetError(why, "needs \"object\": path, \"world\": [x, y] or \"screen\": [x, y]");
  return std::nullopt;
}

}  // namespace

ScriptPointRead ReadScriptPoint(const Json& action, bool& inWorld, engine::Vec2& point, std::string* why) {
  // "world" is tried first, and if it is present but malformed the action fails even when a good
  // "screen" stands beside it. The outputs inWorld and the Read result are set together, only on
  // success.
  for (const bool world : {true, false}) {
    const char* key = world ? "world" : "screen";
    auto value = action.find(key);
    if (value == action.end()) continue;
    if (!fv::ReadVec2(*value, point)) {
      engine::SetError(why, "'" + std::string(key) + "': " + fv::ExpectedFloats(fv::kExpectVec2, *value));
      return ScriptPointRead::Malformed;
    }
    inWorld = world;
    return ScriptPointRead::Read;
  }
  return ScriptPointRead::Absent;
}

std::optional<InputScript> ParseInputScript(const std::string& text, const std::string& source, std::string* error) {
  Json doc;
  if (!engine::JsonText::Parse(text, source, doc, error)) return std::nullopt;
  auto actions = doc.is_object() ? doc.find("actions") : doc.end();
  if (!doc.is_object() || actions == doc.end() || !actions->is_array()) {
    // The message separates three cases: a document that is not an object is described itself, {}
    // gives no "actions", and {"actions": 5} describes the 5.
    engine::SetError(error, source + ": expected a JSON object with an \"actions\" list, got " +
                                (doc.is_object() ? (actions == doc.end() ? "no \"actions\""
                                                                         : "\"actions\": " + fv::Describe(*actions))
                                                 : fv::Describe(doc)));
    return std::nullopt;
  }
  InputScript script;
  std::size_t index = 0;
  for (auto& a : *actions) {
    std::string why;
    auto action = ParseAction(a, &why);
    if (!action) {
      // The index counts from 0 in file order, as sorting comes later: a bad third entry is
      // reported as action 2.
      engine::SetError(error, source + ": action " + std::to_string(index) + ": " + why);
      return std::nullopt;
    }
    script.actions.push_back(*action);
    ++index;
  }
  // Stability matters for equal times: a "down" and an "up" both at 1.0 keep the order they were
  // written in.
  std::stable_sort(script.actions.begin(), script.actions.end(),
                   [](const ScriptAction& x, const ScriptAction& y) { return x.at < y.at; });
  return script;
}

std::optional<InputScript> LoadInputScript(const std::string& path, std::string* error) {
  std::string text;
  if (!ReadInputFile(path, text, error)) return std::nullopt;
  return ParseInputScript(text, path, error);
}

ScriptPlayer::ScriptPlayer(InputScript script, Locator locator, Feed feed, Report report, Keyboard keyboard)
    : script_(std::move(script)),
      locator_(std::move(locator)),
      feed_(std::move(feed)),
      report_(std::move(report)),
      keyboard_(std::move(keyboard)) {}

void ScriptPlayer::Advance(double now) {
  // A click's release comes one frame after its press, so the press is seen on its own.
  if (releasePending_) {
    releasePending_ = false;
    down_ = false;
    feed_(pointer_, false);
    // Actions that are already due wait for the next call, so the release also gets a frame to
    // itself.
    return;
  }
  constexpr double kEpsilon = 1e-9;
  // The tolerance absorbs rounding in summed frame times: adding 0.1 ten times gives slightly less
  // than 1, yet an action at 1.0 still plays on that frame.
  while (next_ < script_.actions.size() && script_.actions[next_].at <= now + kEpsilon) {
    // The index moves on before the action is tried, so one whose target cannot be found is
    // reported once and not retried.
    const ScriptAction& action = script_.actions[next_++];
    if (action.kind == ScriptAction::Kind::Type) {
      if (keyboard_) keyboard_(action.text);
      continue;
    }
    auto point = locator_(action);
    if (!point) {
      report_(action, "cannot find '" + action.object + "'");
      continue;
    }
    pointer_ = *point;
    switch (action.kind) {
      case ScriptAction::Kind::Down: down_ = true; break;
      case ScriptAction::Kind::Up: down_ = false; break;
      case ScriptAction::Kind::Move: break;
      case ScriptAction::Kind::Click:
        down_ = true;
        releasePending_ = true;
        break;
      case ScriptAction::Kind::Type: break;
    }
    // A click ends the loop so that nothing later overwrites its press before it is fed. With a
    // click and a move both at 1.0, successive calls from then on feed the press, the release and
    // then the move.
    if (releasePending_) break;
  }
  // Runs even when nothing was due, so a held button keeps being reported. Of several moves due in
  // one call, only the last position is fed.
  feed_(pointer_, down_);
}

}  // namespace app
