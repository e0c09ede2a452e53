#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Plumkin {

// A text-to-text map that enumerates its keys in the order they first entered it. It notes which
// entries changed since it was last asked, so that a writer can redo only those.
class InsertionOrderedMap {
 public:
  using Entry = std::pair<std::string, std::string>;

  // Replaces the value of an existing key in place, so its position stays. Setting the value a
  // key holds changes nothing.
  void Set(const std::string& key, std::string value) {
    auto found = index_.find(key);
    if (found != index_.end()) {
      std::string& held = entries_[found->second].second;
      if (held == value) return;
      held = std::move(value);
      Note(found->second);
      return;
    }
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, std::move(value));
    noted_.push_back(false);
    Note(entries_.size() - 1);
  }
  const std::string* Find(const std::string& key) const {
    auto found = index_.find(key);
    return found == index_.end() ? nullptr : &entries_[found->second].second;
  }
  bool Contains(const std::string& key) const { return index_.count(key) != 0; }
  void Clear() {
    entries_.clear();
    index_.clear();
    noted_.clear();
    changed_.clear();
    everything_ = true;
  }
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  const std::vector<Entry>& entries() const { return entries_; }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  // What changed since the last call: the entries added or set to a new value, by index, or
  // everything (a new or cleared map, whose entries are then not listed).
  struct Changes {
    bool everything = false;
    std::vector<std::size_t> entries;
  };
  Changes TakeChanges() {
    Changes changes{everything_, std::exchange(changed_, {})};
    for (std::size_t i : changes.entries) noted_[i] = false;
    everything_ = false;
    return changes;
  }

 private:
  void Note(std::size_t index) {
    if (everything_ || noted_[index]) return;
    noted_[index] = true;
    changed_.push_back(index);
  }

  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t> index_;
  std::vector<bool> noted_;  // by entry: listed in changed_
  std::vector<std::size_t> changed_;
  bool everything_ = true;
};

}  // namespace Plumkin
