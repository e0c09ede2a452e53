#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>

#include "app/lib/sdl_handles.h"

namespace app {

// Textures by key, least recently used dropped first once the count or byte budget is exceeded,
// so labels showing ever-changing numbers do not grow memory without end.
class TextureCache {
 public:
  struct Entry {
    TexturePtr texture;  // may be null for something that has a size but nothing to draw
    int width = 0, height = 0;
  };

  TextureCache(std::size_t maxEntries, std::size_t maxBytes);

  // Marks the entry as just used. The pointer stays valid until the next Insert.
  const Entry* Find(const std::string& key);
  // Replaces any entry under the key; the new entry itself is never evicted by this call.
  const Entry* Insert(const std::string& key, Entry entry);
  void Clear();

  std::size_t size() const { return map_.size(); }
  std::size_t bytes() const { return bytes_; }

 private:
  using Order = std::list<std::string>;
  struct Slot {
    Entry entry;
    Order::iterator position;
  };
  static std::size_t BytesOf(const Entry& entry);
  void Erase(const std::string& key);

  std::size_t maxEntries_, maxBytes_;
  std::size_t bytes_ = 0;
  Order order_;  // most recently used first
  std::unordered_map<std::string, Slot> map_;
};

}  // namespace app
