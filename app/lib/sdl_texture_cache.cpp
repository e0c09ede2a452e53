/*
 * Keeps a hash map for lookup and a list for recency in step: each slot stores its own list
 * position, so no operation has to search the list.
 */
#include "app/lib/sdl_texture_cache.h"

#include <utility>

namespace app {

TextureCache::TextureCache(std::size_t maxEntries, std::size_t maxBytes)
    : maxEntries_(maxEntries < 1 ? 1 : maxEntries), maxBytes_(maxBytes) {}

std::size_t TextureCache::BytesOf(const Entry& entry) {
  // Counts four bytes a pixel; a negative size counts as 0.
  return static_cast<std::size_t>(entry.width > 0 ? entry.width : 0) *
         static_cast<std::size_t>(entry.height > 0 ? entry.height : 0) * 4;
}

const TextureCache::Entry* TextureCache::Find(const std::string& key) {
  auto it = map_.find(key);
  if (it == map_.end()) return nullptr;
  // Splicing relinks the node without copying, so the stored position stays valid.
  order_.splice(order_.begin(), order_, it->second.position);
  return &it->second.entry;
}

const TextureCache::Entry* TextureCache::Insert(const std::string& key, Entry entry) {
  Erase(key);
  bytes_ += BytesOf(entry);
  order_.push_front(key);
  auto [it, inserted] = map_.emplace(key, Slot{std::move(entry), order_.begin()});
  (void)inserted;
  // The new entry sits at the front, so stopping at one entry spares it even when it alone exceeds
  // the byte budget.
  while (order_.size() > 1 && (map_.size() > maxEntries_ || bytes_ > maxBytes_)) {
    // Copied because Erase destroys the list node that holds the string.
    std::string victim = order_.back();
    Erase(victim);
  }
  return &it->second.entry;
}

void TextureCache::Erase(const std::string& key) {
  auto it = map_.find(key);
  if (it == map_.end()) return;
  bytes_ -= BytesOf(it->second.entry);
  order_.erase(it->second.position);
  map_.erase(it);
}

void TextureCache::Clear() {
  map_.clear();
  order_.clear();
  bytes_ = 0;
}

}  // namespace app
