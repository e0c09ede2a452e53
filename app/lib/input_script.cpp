#include "app/lib/input_script.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/error.h"

namespace app {
namespace {

bool ReadPoint(const nlohmann::json& value, engine::Vec2& out) {
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) return false;
  out = {value[0].get<float>(), value[1].get<float>()};
  return true;
}

std::optional<ScriptAction> ParseAction(const nlohmann::json& a, std::string* why) {
  if (!a.is_object()) {
    engine::SetError(why, "expected an object");
    return std::nullopt;
  }
  ScriptAction action;
  if (!a.contains("at") || !a["at"].is_number() || a["at"].get<double>() < 0) {
    engine::SetError(why, "'at' must be a time in seconds, 0 or more");
    return std::nullopt;
  }
  action.at = a["at"].get<double>();
  static const std::pair<const char*, ScriptAction::Kind> kinds[] = {
      {"down", ScriptAction::Kind::Down}, {"move", ScriptAction::Kind::Move},
      {"up", ScriptAction::Kind::Up}, {"click", ScriptAction::Kind::Click}};
  const std::string verb = a.value("do", "");
  auto kind = std::find_if(std::begin(kinds), std::end(kinds), [&](auto& k) { return verb == k.first; });
  if (kind == std::end(kinds)) {
    engine::SetError(why, "'do' must be down, move, up or click");
    return std::nullopt;
  }
  action.kind = kind->second;
  if (a.contains("object") && a["object"].is_string()) {
    action.space = ScriptAction::Space::Object;
    action.object = a["object"].get<std::string>();
  } else if (a.contains("world") && ReadPoint(a["world"], action.point)) {
    action.space = ScriptAction::Space::World;
  } else if (a.contains("screen") && ReadPoint(a["screen"], action.point)) {
    action.space = ScriptAction::Space::Screen;
  } else {
    engine::SetError(why, "needs \"object\": path, \"world\": [x, y] or \"screen\": [x, y]");
    return std::nullopt;
  }
  return action;
}

}  // namespace

std::optional<InputScript> ParseInputScript(const std::string& text, const std::string& source, std::string* error) {
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("actions") || !doc["actions"].is_array()) {
    engine::SetError(error, source + ": expected a JSON object with an \"actions\" list");
    return std::nullopt;
  }
  InputScript script;
  std::size_t index = 0;
  for (auto& a : doc["actions"]) {
    std::string why;
    auto action = ParseAction(a, &why);
    if (!action) {
      engine::SetError(error, source + ": action " + std::to_string(index) + ": " + why);
      return std::nullopt;
    }
    script.actions.push_back(*action);
    ++index;
  }
  std::stable_sort(script.actions.begin(), script.actions.end(),
                   [](const ScriptAction& x, const ScriptAction& y) { return x.at < y.at; });
  return script;
}

std::optional<InputScript> LoadInputScript(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    engine::SetError(error, path + ": cannot read the script");
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  return ParseInputScript(text.str(), path, error);
}

ScriptPlayer::ScriptPlayer(InputScript script, Locator locator, Feed feed, Report report)
    : script_(std::move(script)), locator_(std::move(locator)), feed_(std::move(feed)), report_(std::move(report)) {}

void ScriptPlayer::Advance(double now) {
  // A click's release comes one frame after its press, so the press is seen on its own.
  if (releasePending_) {
    releasePending_ = false;
    down_ = false;
    feed_(pointer_, false);
    return;
  }
  constexpr double kEpsilon = 1e-9;
  while (next_ < script_.actions.size() && script_.actions[next_].at <= now + kEpsilon) {
    const ScriptAction& action = script_.actions[next_++];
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
    }
    if (releasePending_) break;
  }
  feed_(pointer_, down_);
}

}  // namespace app
