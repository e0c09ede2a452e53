/*
 * Turns a textual path into one live object by walking it name by name from a starting point. The
 * walk carries a set of objects, so duplicate names along the way are tolerated as long as the
 * final set holds exactly one. Resolve splits off the component type, picks the starting point and
 * checks the type on the result, while FindBelow starts from a list its caller supplies.
 */
#include "engine/serial/reference_resolver.h"

#include <algorithm>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/scene.h"
#include "engine/serial/field_values.h"

namespace engine {
namespace {

// A step through a path: either a set of objects, or "above" a list of them (the top of the
// scene, or an instance root seen from its children's level).
struct Cursor {
  std::vector<GameObject*> objects;
  bool above = false;
  std::span<GameObject* const> top;
};

// An object outside a scene gives an empty list, so a path from the top then finds nothing.
std::span<GameObject* const> RootsOf(const GameObject& object) {
  if (!object.scene()) return {};
  return object.scene()->rootObjects();
}

bool Step(Cursor& cursor, std::string_view part, std::string* error) {
  if (part.empty()) {
    SetError(error, "an empty name in the path");
    return false;
  }
  if (part == ".") return true;
  if (part == "..") {
    if (cursor.above) {
      SetError(error, "'..' goes above the top");
      return false;
    }
    std::vector<GameObject*> parents;
    for (GameObject* o : cursor.objects) {
      Transform* parent = o->transform().parent();
      if (!parent) {
        // A parentless object lifts the whole cursor above the top; the next name is then sought
        // among the roots of that object's scene.
        cursor.above = true;
        cursor.top = RootsOf(*o);
        cursor.objects.clear();
        return true;
      }
      // Siblings share a parent, which must be kept once. With two objects A under one holder,
      // "./A/../B" would otherwise find the same B twice and call it ambiguous.
      if (std::find(parents.begin(), parents.end(), parent->gameObject()) == parents.end())
        parents.push_back(parent->gameObject());
    }
    cursor.objects = std::move(parents);
    return true;
  }
  std::vector<GameObject*> next;
  auto match = [&](std::span<GameObject* const> list) {
    for (GameObject* o : list)
      if (o->IsAlive() && o->name() == part) next.push_back(o);
  };
  if (cursor.above) {
    match(cursor.top);
  } else {
    for (GameObject* o : cursor.objects) match(o->transform().children());
  }
  cursor.objects = std::move(next);
  cursor.above = false;
  return true;
}

GameObject* Walk(Cursor cursor, std::string_view path, std::string_view shown, std::string* error) {
  while (true) {
    auto slash = path.find('/');
    if (!Step(cursor, path.substr(0, slash), error)) {
      if (error) error->insert(0, "'" + std::string(shown) + "': ");
      return nullptr;
    }
    // A set that has run empty cannot fill again, so the rest of the path is skipped. Above the
    // top the set is empty by design and the walk goes on.
    if (!cursor.above && cursor.objects.empty()) break;
    if (slash == std::string_view::npos) break;
    // For "A/" this leaves an empty path, which Step rejects on the next turn.
    path = path.substr(slash + 1);
  }
  if (cursor.above) {
    SetError(error, "'" + std::string(shown) + "' names no object");
    return nullptr;
  }
  if (cursor.objects.empty()) {
    SetError(error, "no object at '" + std::string(shown) + "'");
    return nullptr;
  }
  if (cursor.objects.size() > 1) {
    SetError(error,
             "'" + std::string(shown) + "' is ambiguous: " + std::to_string(cursor.objects.size()) + " objects match");
    return nullptr;
  }
  return cursor.objects.front();
}

}  // namespace

// Collects the chain from the object up to its root, then joins the names in reverse. Siblings
// with the same name give the same text, so the result need not lead back to one object.
std::string ObjectPaths::Of(const GameObject& object) {
  std::vector<const GameObject*> chain;
  for (const GameObject* o = &object; o; o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr)
    chain.push_back(o);
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) path += (path.empty() ? "" : "/") + (*it)->name();
  return path;
}

GameObject* ObjectPaths::FindBelow(std::span<GameObject* const> top, std::string_view path, std::string* error) {
  return Walk(Cursor{{}, true, top}, path, path, error);
}

bool PathResolver::Resolve(const Json& value, const RefContext& where, GameObject*& target, std::string* error) {
  target = nullptr;
  if (value.is_null()) return true;
  if (!value.is_string()) {
    SetError(error, field_values::Expected("an object path (\"A/B\", \"A/B:Type\", \"./A\") or null", value));
    return false;
  }
  const std::string& text = value.get_ref<const std::string&>();
  if (text.empty()) return true;
  std::string_view path = text;
  std::string_view type;
  // A colon counts only in the last name: "A/B:Door" splits into path "A/B" and type "Door", while
  // "A:x/B" stays a plain path.
  if (auto colon = path.rfind(':');
      colon != std::string_view::npos && path.find('/', colon) == std::string_view::npos) {
    type = path.substr(colon + 1);
    path = path.substr(0, colon);
    if (type.empty() || path.empty()) {
      SetError(error, "'" + text + "' is not a path followed by ':ComponentType'");
      return false;
    }
  }
  Cursor start;
  if (path.front() == '/') {
    start = {{}, true, RootsOf(*where.holder)};
    path.remove_prefix(1);
  } else if (path == "." || path == ".." || path.starts_with("./") || path.starts_with("../")) {
    start.objects = {where.holder};
  } else if (where.instanceRoot) {
    // The walk starts on the root itself, so the first name is matched against its children.
    start.objects = {where.instanceRoot};
  } else {
    start = {{}, true, RootsOf(*where.holder)};
  }
  // Messages show the text without its type: "A/B:Door" has 8 characters, and taking off 4 for the
  // type and 1 for the colon leaves "A/B".
  target = Walk(std::move(start), path, text.substr(0, text.size() - (type.empty() ? 0 : type.size() + 1)), error);
  if (!target) return false;
  if (!type.empty()) {
    const auto& components = target->components();
    bool found = std::any_of(components.begin(), components.end(), [&](auto& c) { return c->TypeName() == type; });
    if (!found) {
      SetError(error, "object '" + ObjectPaths::Of(*target) + "' has no component '" + std::string(type) + "'");
      target = nullptr;
      return false;
    }
  }
  return true;
}

}  // namespace engine
