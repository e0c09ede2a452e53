/*
 * Keeps callbacks in one priority-sorted registry and runs them in turn over a display list.
 * Outside a pass, Add and Remove change the sorted entries directly; during one, Add queues and
 * Remove only marks, and Settle applies both afterwards. The registry has no lock, so calls must
 * not overlap across threads.
 */
#include "engine/render/display_list_contributors.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

struct Entry {
  int priority;
  int id;
  DisplayListContributors::Contributor contributor;
  bool removed = false;
};

// Entries sorted by priority, then id (registration order). While contributors run, changes
// wait until the pass ends so that no running callback is moved or destroyed.
struct Registry {
  std::vector<Entry> entries;
  std::vector<Entry> added;
  bool running = false;
  int nextId = 1;

  void Insert(Entry entry) {
    // Lands after entries of equal priority, so ties keep registration order: a new 5 added to 1,
    // 5, 9 goes between the old 5 and the 9.
    auto at = std::upper_bound(entries.begin(), entries.end(), entry.priority,
                               [](int p, const Entry& e) { return p < e.priority; });
    entries.insert(at, std::move(entry));
  }
  void Settle() {
    std::erase_if(entries, [](const Entry& e) { return e.removed; });
    // Queued entries go in by rising id, which keeps that tie order; one added and removed within
    // the same pass is dropped.
    for (auto& e : added)
      if (!e.removed) Insert(std::move(e));
    added.clear();
  }
};

Registry& registry() {
  static Registry r;
  return r;
}

void Call(const Entry& e, DisplayList& list, const Camera* camera) {
  try {
    // An exception ends only this contributor's turn, and commands it had already appended stay in
    // the list.
    e.contributor(list, camera);
  } catch (const std::exception& error) {
    Log::Error(std::string("display list contributor failed: ") + error.what());
  } catch (...) {
    Log::Error("display list contributor failed");
  }
}

}  // namespace

int DisplayListContributors::Add(int priority, Contributor contributor) {
  auto& r = registry();
  Entry entry{priority, r.nextId++, std::move(contributor)};
  const int id = entry.id;
  if (r.running) {
    r.added.push_back(std::move(entry));
  } else {
    r.Insert(std::move(entry));
  }
  return id;
}

void DisplayListContributors::Remove(int id) {
  auto& r = registry();
  // Both lists are searched because a contributor may remove one added during the same pass. An
  // unknown id marks nothing.
  for (auto* list : {&r.entries, &r.added})
    for (auto& e : *list)
      if (e.id == id) e.removed = true;
  if (!r.running) r.Settle();
}

void DisplayListContributors::Contribute(DisplayList& list, const Camera* camera) {
  auto& r = registry();
  if (r.running) return;  // a contributor building a nested list draws no contributors into it
  r.running = true;
  // An entry removed by an earlier contributor is skipped at once, while one added during the pass
  // first runs in the next Contribute.
  for (std::size_t i = 0; i < r.entries.size(); ++i)
    if (!r.entries[i].removed) Call(r.entries[i], list, camera);
  r.running = false;
  r.Settle();
}

}  // namespace engine
