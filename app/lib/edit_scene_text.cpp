/*
 * Writes edited track paths into scene text by replacing byte spans instead of dumping the whole
 * document. PatchSceneText parses the text to find each track's entry as a list of steps, then
 * Scanner follows the same steps through the raw text to get the span to replace. Where an entry
 * already writes a path and nothing beside it has to go, the path value alone is replaced;
 * otherwise the whole entry is rebuilt and laid out again. The splices are applied from the back
 * of the text to the front, and the result is parsed once more before it is returned.
 */
#include "app/lib/edit_scene_text.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/error.h"

namespace app {
namespace {

// Walks valid JSON text; it never has to judge validity, since the file was parsed first.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  // Reads forward from pos_ and goes one step deeper with each recursion, so a Scanner serves one
  // search. When the steps run out, the value at the cursor is skipped, and where the skip started
  // and ended is the span. A step that does not fit the value, such as a key into an array, gives
  // nothing.
  std::optional<TextSpan> Find(const std::vector<JsonStep>& steps, std::size_t depth = 0) {
    SkipSpace();
    const std::size_t begin = pos_;
    if (depth == steps.size()) {
      SkipValue();
      return TextSpan{begin, pos_};
    }
    const JsonStep& step = steps[depth];
    const char open = Peek();
    if (open == '{' && step.index < 0) {
      ++pos_;
      for (;;) {
        SkipSpace();
        if (Peek() != '"') return std::nullopt;  // '}': not there
        const std::string key = ReadString();
        SkipSpace();
        ++pos_;  // ':'
        // The first member with this key is followed for good: if the rest of the steps fail
        // inside it, later members are not tried.
        if (key == step.key) return Find(steps, depth + 1);
        SkipSpace();
        SkipValue();
        SkipSpace();
        if (Peek() != ',') return std::nullopt;
        ++pos_;
      }
    }
    if (open == '[' && step.index >= 0) {
      ++pos_;
      for (int i = 0;; ++i) {
        SkipSpace();
        if (Peek() == ']') return std::nullopt;
        if (i == step.index) return Find(steps, depth + 1);
        SkipValue();
        SkipSpace();
        if (Peek() != ',') return std::nullopt;
        ++pos_;
      }
    }
    return std::nullopt;
  }

 private:
  char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  void SkipSpace() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\n' || text_[pos_] == '\r' || text_[pos_] == '\t'))
      ++pos_;
  }
  // Keys compare by their escaped text decoded simply; scene keys are plain names.
  std::string ReadString() {
    std::string out;
    ++pos_;
    while (pos_ < text_.size() && text_[pos_] != '"') {
      // The backslash is dropped and the character after it taken as it is, so an escaped quote
      // does not end the string.
      if (text_[pos_] == '\\' && pos_ + 1 < text_.size()) ++pos_;
      out += text_[pos_++];
    }
    ++pos_;
    return out;
  }
  void SkipValue() {
    const char c = Peek();
    if (c == '"') {
      ReadString();
      return;
    }
    if (c == '{' || c == '[') {
      // Both bracket kinds share one counter, which is enough in valid JSON. Strings are skipped
      // whole, so a bracket inside quotes does not count.
      int depth = 0;
      while (pos_ < text_.size()) {
        const char d = text_[pos_];
        if (d == '"') {
          ReadString();
          continue;
        }
        ++pos_;
        if (d == '{' || d == '[') ++depth;
        if ((d == '}' || d == ']') && --depth == 0) return;
      }
      return;
    }
    while (pos_ < text_.size() && std::string_view(",}] \t\r\n").find(text_[pos_]) == std::string_view::npos) ++pos_;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

// Rounds to three decimals in double, so that the float nearest 0.1 is written as 0.1 and not with
// its long tail. A value of -0.0004 rounds to minus zero, which the comparison below turns into
// plain 0.0.
double Rounded(float value) {
  const double r = std::round(static_cast<double>(value) * 1000) / 1000;
  return r == 0 ? 0.0 : r;  // no "-0.0"
}

// A flag that is true is written in any case. The keep arguments matter for a false one: a file
// that named the flag gets it back as false instead of losing the key.
engine::Json PathValue(const game::PathT& path, bool keepClosedFlag, bool keepAutoFlag) {
  engine::Json points = engine::Json::array();
  for (const engine::Vec2 p : path.points) points.push_back(engine::Json::array({Rounded(p.x), Rounded(p.y)}));
  engine::Json value = {{"points", points}};
  if (path.isClosed || keepClosedFlag) value["isClosed"] = path.isClosed;
  if (path.autoSetControlPoints || keepAutoFlag) value["autoSetControlPoints"] = path.autoSetControlPoints;
  return value;
}

// JSON on one line with the spacing the scene files use: {"a": 1, "b": [1, 2]}.
std::string Compact(const engine::Json& value) {
  if (value.is_object()) {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, member] : value.items()) {
      // Dumping the key as a JSON value puts the quotes and escapes in.
      out += (first ? "" : ", ") + engine::Json(key).dump() + ": " + Compact(member);
      first = false;
    }
    return out + "}";
  }
  if (value.is_array()) {
    std::string out = "[";
    for (std::size_t i = 0; i < value.size(); ++i) out += (i ? ", " : "") + Compact(value[i]);
    return out + "]";
  }
  return value.dump();
}

// An object entry with one key a line, as the scene files write them; children one a line.
std::string EntryText(const engine::Json& entry, std::size_t column) {
  // The opening brace gets no padding because the text is spliced in where the old brace stood,
  // already indented. With column 4, keys are indented by 6 spaces, each child by 8 and the
  // closing brace by 4.
  const std::string pad(column + 2, ' ');
  std::string out = "{\n";
  std::size_t i = 0;
  for (const auto& [key, member] : entry.items()) {
    out += pad + engine::Json(key).dump() + ": ";
    if (key == "children" && member.is_array() && !member.empty()) {
      out += "[\n";
      for (std::size_t c = 0; c < member.size(); ++c)
        out += pad + "  " + Compact(member[c]) + (c + 1 < member.size() ? ",\n" : "\n");
      out += pad + "]";
    } else {
      out += Compact(member);
    }
    out += ++i < entry.size() ? ",\n" : "\n";
  }
  return out + std::string(column, ' ') + "}";
}

// Gives null both for a missing key and for a value that is not an object, so lookups can be
// chained without checking types first.
const engine::Json* Member(const engine::Json& value, const std::string& key) {
  if (!value.is_object()) return nullptr;
  auto it = value.find(key);
  return it == value.end() ? nullptr : &*it;
}

// An entry without a name of its own goes by the last part of its template: "Props/Rail" gives
// "Rail". Without a slash, rfind returns npos, and npos + 1 wraps to 0, which keeps the whole
// string. An entry with neither has an empty name.
std::string EntryName(const engine::Json& entry) {
  if (const auto* name = Member(entry, "name"); name && name->is_string()) return name->get<std::string>();
  if (const auto* from = Member(entry, "template"); from && from->is_string()) {
    const std::string t = from->get<std::string>();
    return t.substr(t.rfind('/') + 1);
  }
  return {};
}

// Depth-first search that uses `steps` as a stack: each try pushes its index, and a failed one
// pops it again. On success the stack is left as it is and holds the full way to the entry. Of
// several entries with the same path, the first in the list wins.
bool FindIn(const engine::Json& list, const std::string& prefix, const std::string& target,
            std::vector<JsonStep>& steps) {
  if (!list.is_array()) return false;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const engine::Json& entry = list[i];
    std::string path = prefix;
    // A "parent" string counts at the top level alone, where the prefix is empty; a nested entry
    // gets its parent from where it is written.
    if (const auto* parent = Member(entry, "parent"); parent && parent->is_string() && prefix.empty())
      path = parent->get<std::string>() + "/";
    path += EntryName(entry);
    steps.push_back({"", static_cast<int>(i)});
    if (path == target) return true;
    // The slash keeps "Level/Track" from matching "Level/Tracks/HomeHill". If the children do not
    // hold the target, the search goes on with the next sibling, which may share the same path.
    if (target.starts_with(path + "/")) {
      if (const auto* children = Member(entry, "children")) {
        steps.push_back({"children"});
        if (FindIn(*children, path + "/", target, steps)) return true;
        steps.pop_back();
      }
    }
    steps.pop_back();
  }
  return false;
}

// Where the entry writes its PathCreator's path: a component of its own, or a template's
// component given fields.
std::optional<std::vector<JsonStep>> PathSteps(const engine::Json& entry) {
  if (const auto* components = Member(entry, "components"); components && components->is_array())
    for (std::size_t k = 0; k < components->size(); ++k) {
      const engine::Json& c = (*components)[k];
      const auto* type = Member(c, "type");
      if (!type || *type != "PathCreator") continue;
      const auto* fields = Member(c, "fields");
      if (fields && Member(*fields, "path"))
        return std::vector<JsonStep>{{"components"}, {"", static_cast<int>(k)}, {"fields"}, {"path"}};
      // The first PathCreator component decides. Without a path in it the answer is nothing, even
      // if the template fields below had one, and the caller then rewrites the whole entry.
      return std::nullopt;
    }
  if (const auto* fields = Member(entry, "fields"))
    if (const auto* creator = Member(*fields, "PathCreator"); creator && Member(*creator, "path"))
      return std::vector<JsonStep>{{"fields"}, {"PathCreator"}, {"path"}};
  return std::nullopt;
}

// The entry of a track that gets its first path: it gains the path's components and drops what
// the path now makes (the way points, the length, the drawn line and the hand-placed pieces).
// Each set of fields the entry gives a component of `type`: as a template's fields, or on a
// component of its own.
template <class Visit>
void ForFieldsOf(engine::Json& entry, const std::string& type, Visit visit) {
  // Both places are visited when an entry has both. The visitor gets a reference into the entry,
  // so it can erase keys in place.
  if (auto fields = entry.find("fields"); fields != entry.end() && fields->is_object())
    if (auto of = fields->find(type); of != fields->end() && of->is_object()) visit(*of);
  if (auto components = entry.find("components"); components != entry.end() && components->is_array())
    for (auto& c : *components)
      if (c.is_object() && c.value("type", "") == type)
        if (auto of = c.find("fields"); of != c.end() && of->is_object()) visit(*of);
}

// Compared by EntryName, so a child that is named through its template is found too.
bool IsRemoved(const engine::Json& child, const TrackEdit& edit) {
  return std::find(edit.removedChildren.begin(), edit.removedChildren.end(), EntryName(child)) !=
         edit.removedChildren.end();
}

// Way points or a piece list written beside a path win over it when the level loads, so an edited
// path must not leave them behind.
bool WritesWhatThePathMakes(engine::Json entry, const TrackEdit& edit) {
  // The entry is taken by value because ForFieldsOf needs one it may change; the caller's stays
  // untouched.
  bool found = false;
  ForFieldsOf(entry, edit.trackType, [&found](engine::Json& track) {
    found = found || track.contains("trackSteps") || track.contains("objectsAppearWithTrack");
  });
  if (const auto* children = Member(entry, "children"); children && children->is_array())
    for (const auto& child : *children) found = found || IsRemoved(child, edit);
  return found;
}

// The entry without what its path now makes: the way points, the length, the piece list, the
// drawn line and the hand-placed pieces the editor took away.
void DropWhatThePathMakes(engine::Json& entry, const TrackEdit& edit) {
  ForFieldsOf(entry, edit.trackType, [](engine::Json& track) {
    // Erasing a key that is not there does nothing, so no check is needed.
    for (const char* made : {"lengh", "trackSteps", "objectsAppearWithTrack"}) track.erase(made);
  });
  ForFieldsOf(entry, "MeshRenderer", [](engine::Json& renderer) {
    if (auto mesh = renderer.find("mesh"); mesh != renderer.end() && mesh->is_object()) mesh->erase("points");
  });
  if (auto children = entry.find("children"); children != entry.end() && children->is_array()) {
    engine::Json kept = engine::Json::array();
    for (const auto& child : *children)
      if (!IsRemoved(child, edit)) kept.push_back(child);
    // The key goes altogether when no child is left, rather than staying as an empty list.
    if (kept.empty())
      entry.erase("children");
    else
      *children = kept;
  }
}

// The entry rewritten whole: with its path where the file had none (on its own PathCreator, else
// as a field of its template's), or with a PathCreator and a RailCreator added for a track that
// gets its first path.
engine::Json WithPath(engine::Json entry, const TrackEdit& edit) {
  // This comes first so that the path added below is put into an entry already rid of the data
  // that would win over it.
  DropWhatThePathMakes(entry, edit);
  const engine::Json path = PathValue(edit.path, false, false);
  if (edit.newPath) {
    engine::Json& components = entry["components"];
    // A missing "components" was just created as null by the lookup above, and push_back needs a
    // list.
    if (!components.is_array()) components = engine::Json::array();
    components.push_back({{"type", "PathCreator"}, {"fields", {{"path", path}}}});
    components.push_back({{"type", "RailCreator"},
                          {"fields", {{"spacing", Rounded(edit.spacing)}, {"roadWidth", Rounded(edit.roadWidth)}}}});
    return entry;
  }
  if (auto components = entry.find("components"); components != entry.end() && components->is_array())
    for (auto& c : *components)
      if (c.is_object() && c.value("type", "") == "PathCreator") {
        c["fields"]["path"] = path;
        return entry;
      }
  // Indexing a missing key creates it, so the objects on the way to "path" appear as needed.
  entry["fields"]["PathCreator"]["path"] = path;
  return entry;
}

// Follows the steps without checks, so they must come from a search of this same value, as
// FindObjectEntry and PathSteps give them.
engine::Json At(const engine::Json& root, const std::vector<JsonStep>& steps) {
  const engine::Json* value = &root;
  for (const JsonStep& step : steps)
    value = step.index >= 0 ? &(*value)[static_cast<std::size_t>(step.index)] : &(*value)[step.key];
  return *value;
}

// A span of the original text and what takes its place; the offsets hold until something in front
// of them is replaced.
struct Splice {
  TextSpan span;
  std::string text;
};

}  // namespace

std::optional<TextSpan> FindValueSpan(std::string_view text, const std::vector<JsonStep>& steps) {
  return Scanner(text).Find(steps);
}

std::string PathJson(const game::PathT& path, bool keepClosedFlag, bool keepAutoFlag) {
  return Compact(PathValue(path, keepClosedFlag, keepAutoFlag));
}

std::optional<std::vector<JsonStep>> FindObjectEntry(const engine::Json& scene, const std::string& objectPath) {
  const auto* objects = Member(scene, "objects");
  std::vector<JsonStep> steps{{"objects"}};
  if (!objects || !FindIn(*objects, "", objectPath, steps)) return std::nullopt;
  return steps;
}

// All or nothing: one edit that fails drops the whole result. Every span is looked up in the
// unedited text, and the splicing waits until all are known. With no edits the text comes back as
// it was.
std::optional<std::string> PatchSceneText(const std::string& text, const std::vector<TrackEdit>& edits,
                                          std::string* error) {
  engine::Json scene;
  try {
    scene = engine::Json::parse(text);
  } catch (const std::exception& e) {
    engine::SetError(error, std::string("the scene file is not valid JSON: ") + e.what());
    return std::nullopt;
  }
  std::vector<Splice> splices;
  for (const TrackEdit& edit : edits) {
    const auto entrySteps = FindObjectEntry(scene, edit.objectPath);
    if (!entrySteps) {
      engine::SetError(error,
                       "'" + edit.objectPath + "' is not written in the scene file itself (a template makes it)");
      return std::nullopt;
    }
    const engine::Json entry = At(scene, *entrySteps);
    std::vector<JsonStep> steps = *entrySteps;
    std::string replacement;
    // Only the path's own text changes where that is all that changed.
    const auto pathSteps = edit.newPath || WritesWhatThePathMakes(entry, edit) ? std::nullopt : PathSteps(entry);
    if (pathSteps) {
      // The old value is needed just to see which flags the file named.
      const engine::Json old = At(entry, *pathSteps);
      steps.insert(steps.end(), pathSteps->begin(), pathSteps->end());
      replacement =
          PathJson(edit.path, Member(old, "isClosed") != nullptr, Member(old, "autoSetControlPoints") != nullptr);
    }
    const auto span = FindValueSpan(text, steps);
    if (!span) {
      engine::SetError(error, "cannot find '" + edit.objectPath + "' in the scene text");
      return std::nullopt;
    }
    if (!pathSteps) {
      // The column is the number of bytes between the last line break and the entry. With the
      // break at offset 1 and the entry at 6, it is 6 - 2 = 4. On the first line there is no break
      // and the column is the offset itself.
      const std::size_t lineStart = text.rfind('\n', span->begin);
      const std::size_t column = span->begin - (lineStart == std::string::npos ? 0 : lineStart + 1);
      replacement = EntryText(WithPath(entry, edit), column);
    }
    splices.push_back({*span, replacement});
  }
  // Last span first, so a replacement of another length does not shift the spans still to be done.
  std::sort(splices.begin(), splices.end(),
            [](const Splice& a, const Splice& b) { return a.span.begin > b.span.begin; });
  std::string out = text;
  for (std::size_t i = 0; i < splices.size(); ++i) {
    // In this order each span must end at or before the start of the one just written. Spans 10 to
    // 50 and 20 to 30 collide because 50 > 20, as when a track rewritten whole holds another
    // edited track among its children. The same entry edited twice is caught as well.
    if (i > 0 && splices[i].span.end > splices[i - 1].span.begin) {
      engine::SetError(error, "two edited tracks overlap in the scene file; save them one at a time");
      return std::nullopt;
    }
    out.replace(splices[i].span.begin, splices[i].span.end - splices[i].span.begin, splices[i].text);
  }
  try {
    // Parsing is a last check on the spliced text; a syntax error throws and ends in the handler
    // below.
    if (engine::Json::parse(out).is_discarded()) throw std::runtime_error("unreadable");
  } catch (const std::exception& e) {
    engine::SetError(error, std::string("the edited scene would not read back: ") + e.what());
    return std::nullopt;
  }
  return out;
}

}  // namespace app
