/*
 * Checks the two limits of the texture cache, number of entries and total bytes, with entries that
 * carry a size but no texture. Looking an entry up counts as using it, so the Find calls are part
 * of each scenario and their order matters.
 */
#include "app/lib/sdl_texture_cache.h"

#include <gtest/gtest.h>

#include <string>

namespace {

app::TextureCache::Entry Sized(int w, int h) {
  app::TextureCache::Entry entry;
  entry.width = w;
  entry.height = h;
  return entry;
}

TEST(TextureCacheTest, KeepsWithinItsCountByDroppingTheLeastRecentlyUsed) {
  // The byte limit is far out of reach here, so only the count of 3 can force a drop.
  app::TextureCache cache(3, 1u << 30);
  cache.Insert("a", Sized(1, 1));
  cache.Insert("b", Sized(1, 1));
  cache.Insert("c", Sized(1, 1));
  ASSERT_NE(cache.Find("a"), nullptr);  // "b" is now the oldest
  cache.Insert("d", Sized(1, 1));
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_EQ(cache.Find("b"), nullptr);
  EXPECT_NE(cache.Find("a"), nullptr);
  EXPECT_NE(cache.Find("d"), nullptr);
}

TEST(TextureCacheTest, KeepsWithinItsBytesButAlwaysHoldsTheNewest) {
  app::TextureCache cache(100, 1000);
  for (int i = 0; i < 50; ++i) cache.Insert("n" + std::to_string(i), Sized(10, 10));  // 400 bytes each
  EXPECT_LE(cache.bytes(), 1000u);
  // Two entries take 800 bytes; a third would make 1200, over the limit of 1000.
  EXPECT_EQ(cache.size(), 2u);
  // At 4 bytes a pixel this is 40000 bytes, over the limit on its own, so all the others go and it
  // alone stays.
  cache.Insert("huge", Sized(100, 100));
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_NE(cache.Find("huge"), nullptr);
  cache.Insert("huge", Sized(1, 1));  // replacing an entry gives its bytes back
  EXPECT_EQ(cache.bytes(), 4u);
}

}  // namespace
