#include "engine/render/render_system.h"

#include <algorithm>
#include <utility>

#include "engine/core/bit_copy.h"
#include "engine/render/camera.h"
#include "engine/render/display_list_contributors.h"

namespace engine {
namespace {

// Each runtime's render system, so that it can be found without creating one.
std::vector<std::pair<const Runtime*, RenderSystem*>>& Instances() {
  static std::vector<std::pair<const Runtime*, RenderSystem*>> instances;
  return instances;
}

}  // namespace

RenderSystem::RenderSystem() { Instances().emplace_back(&Runtime::Current(), this); }

RenderSystem::~RenderSystem() {
  for (Renderer* r : renderers_) r->system_ = nullptr;
  std::erase_if(Instances(), [this](const auto& entry) { return entry.second == this; });
}

RenderSystem& RenderSystem::Current() {
  if (RenderSystem* found = Find()) return *found;
  return Runtime::Current().System<RenderSystem>();
}

RenderSystem* RenderSystem::Find() {
  if (!Runtime::HasCurrent()) return nullptr;
  const Runtime* runtime = &Runtime::Current();
  for (auto& [owner, system] : Instances())
    if (owner == runtime) return system;
  return nullptr;
}

void RenderSystem::Add(Renderer& renderer) {
  if (renderer.system_) return;
  renderer.system_ = this;
  renderer.listIndex_ = static_cast<int>(renderers_.size());
  renderers_.push_back(&renderer);
  renderer.drawSlot_ = -1;
  joined_.push_back(&renderer);
  if (renderer.hierarchyRank_ < 0) ranksStale_ = true;
}

void RenderSystem::Remove(Renderer& renderer) {
  if (renderer.system_ != this) return;
  // Swap-remove: the list's order does not matter, the sort decides the drawing order.
  Renderer* last = renderers_.back();
  renderers_[renderer.listIndex_] = last;
  last->listIndex_ = renderer.listIndex_;
  renderers_.pop_back();
  if (renderer.drawSlot_ >= 0)
    drawOrder_[static_cast<std::size_t>(renderer.drawSlot_)] = nullptr;
  else
    std::erase(joined_, &renderer);
  renderer.system_ = nullptr;
  renderer.listIndex_ = -1;
  renderer.drawSlot_ = -1;
}

void RenderSystem::RefreshHierarchyRanks() {
  // The runtime's order generation grows each time it rebuilds the component order, which it
  // does only after the hierarchy changed; ranks are renumbered only then.
  Runtime& runtime = Runtime::Current();
  const std::uint64_t generation = runtime.orderGeneration();
  if (!ranksStale_ && generation == rankedGeneration_) return;
  rankedGeneration_ = generation;
  ranksStale_ = false;
  // Ranks only order renderers among themselves, so their place in the renderer list will do.
  const auto& renderers = runtime.ComponentsOfType<Renderer>();
  for (std::size_t i = 0; i < renderers.size(); ++i)
    As<Renderer>(renderers[i])->hierarchyRank_ = static_cast<int>(i);
}

void RenderSystem::DrawWorld(const Camera& camera, int width, int height, DrawCommandSink& sink) {
  if (renderers_.empty()) return;
  RefreshHierarchyRanks();
  std::erase(drawOrder_, nullptr);
  const std::size_t settled = drawOrder_.size();
  drawOrder_.insert(drawOrder_.end(), joined_.begin(), joined_.end());
  joined_.clear();
  keys_.clear();
  poses_.clear();
  shown_.clear();
  hidden_.clear();
  const ScreenProjection projection = camera.Projection(width, height);
  const auto frameWidth = static_cast<float>(width), frameHeight = static_cast<float>(height);
  const std::uint64_t pass = Transform::NewPass();  // nothing moves while the world is drawn
  // Only what can show is sorted: most of a large level lies off the screen.
  std::size_t settledShown = 0;  // of those in last frame's order
  for (std::size_t i = 0; i < drawOrder_.size(); ++i) {
    Renderer* r = drawOrder_[i];
    const WorldPose pose = WorldPose::Of(r->transform(), pass);
    if (!r->Shows({projection, pose, frameWidth, frameHeight})) {
      hidden_.push_back(r);
      continue;
    }
    keys_.push_back({SortKey::Major(SortingLayer::Rank(r->sortingLayerName), r->sortingOrder),
                     SortKey::Minor(pose.position.z, r->hierarchyRank_), static_cast<std::uint32_t>(shown_.size())});
    shown_.push_back(r);
    poses_.push_back(pose);
    if (i < settled) settledShown = shown_.size();
  }
  SortKeys(settledShown);
  for (const SortKey& key : keys_)
    shown_[key.index]->Draw({projection, poses_[key.index], frameWidth, frameHeight}, sink);
  // This frame's order is where the next frame's sort starts: what showed, sorted, then the rest.
  sorted_.clear();
  for (const SortKey& key : keys_) sorted_.push_back(shown_[key.index]);
  sorted_.insert(sorted_.end(), hidden_.begin(), hidden_.end());
  for (std::size_t i = 0; i < sorted_.size(); ++i) sorted_[i]->drawSlot_ = static_cast<int>(i);
  drawOrder_.swap(sorted_);
}

void RenderSystem::SortKeys(std::size_t settled) {
  // Ranks are unique, so the order is total and every sort gives the same one.
  const auto before = [](const SortKey& a, const SortKey& b) {
    return a.major != b.major ? a.major < b.major : a.minor < b.minor;
  };
  const auto middle = keys_.begin() + static_cast<std::ptrdiff_t>(settled);
  // Insertion from last frame's order costs a move per step a key travels; past a budget of a
  // few moves per key the order has changed too much and a full sort is cheaper.
  std::size_t budget = 4 * settled + 64;
  for (std::size_t i = 1; i < settled && budget > 0; ++i) {
    const SortKey key = keys_[i];
    std::size_t j = i;
    for (; j > 0 && before(key, keys_[j - 1]); --j) {
      keys_[j] = keys_[j - 1];
      if (--budget == 0) break;
    }
    keys_[j] = key;
  }
  if (budget == 0) std::sort(keys_.begin(), middle, before);
  // The renderers that joined since the last frame: few, sorted on their own and merged in.
  std::sort(middle, keys_.end(), before);
  std::inplace_merge(keys_.begin(), middle, keys_.end(), before);
}

std::uint64_t RenderSystem::SortKey::Major(int layer, std::int32_t order) {
  // Biasing the signed order keeps its sort order as an unsigned number.
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(layer)) << 32 |
         (static_cast<std::uint32_t>(order) ^ 0x80000000u);
}

std::uint64_t RenderSystem::SortKey::Minor(float z, int rank) {
  // A float's bits, sign-folded, sort like the float; inverted, larger z comes first.
  const auto bits = BitCopy<std::uint32_t>(z == 0 ? 0.f : z);  // -0 sorts as 0
  const std::uint32_t ordered = (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
  return static_cast<std::uint64_t>(~ordered) << 32 | static_cast<std::uint32_t>(rank);
}

DisplayList BuildDisplayList(const Camera* camera, int width, int height) {
  DisplayList list;
  BuildDisplayList(camera, width, height, list);
  return list;
}

void BuildDisplayList(const Camera* camera, int width, int height, DisplayList& out) {
  out.width = width;
  out.height = height;
  out.clear = camera ? camera->backgroundColor : DisplayList{}.clear;
  DrawCommandSink sink(out.commands);
  RenderSystem* system = RenderSystem::Find();
  if (camera && system) system->DrawWorld(*camera, width, height, sink);
  sink.Finish();
  DisplayListContributors::Contribute(out, camera);
}

}  // namespace engine
