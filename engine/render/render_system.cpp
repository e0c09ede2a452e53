#include "engine/render/render_system.h"

#include <algorithm>
#include <cstring>
#include <utility>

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
  if (renderer.hierarchyRank_ < 0) ranksStale_ = true;
}

void RenderSystem::Remove(Renderer& renderer) {
  if (renderer.system_ != this) return;
  // Swap-remove: the list's order does not matter, the sort decides the drawing order.
  Renderer* last = renderers_.back();
  renderers_[renderer.listIndex_] = last;
  last->listIndex_ = renderer.listIndex_;
  renderers_.pop_back();
  renderer.system_ = nullptr;
  renderer.listIndex_ = -1;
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
  keys_.clear();
  poses_.clear();
  for (std::size_t i = 0; i < renderers_.size(); ++i) {
    const Renderer& r = *renderers_[i];
    const WorldPose& pose = poses_.emplace_back(WorldPose::Of(r.transform()));
    keys_.push_back({SortKey::Major(SortingLayer::Rank(r.sortingLayerName), r.sortingOrder),
                     SortKey::Minor(pose.position.z, r.hierarchyRank_), static_cast<std::uint32_t>(i)});
  }
  std::sort(keys_.begin(), keys_.end(), [](const SortKey& a, const SortKey& b) {
    return a.major != b.major ? a.major < b.major : a.minor < b.minor;
  });
  const ScreenProjection projection = camera.Projection(width, height);
  for (const SortKey& key : keys_) {
    const RenderContext context{projection, poses_[key.index], static_cast<float>(width), static_cast<float>(height)};
    renderers_[key.index]->Draw(context, sink);
  }
}

std::uint64_t RenderSystem::SortKey::Major(int layer, std::int32_t order) {
  // Biasing the signed order keeps its sort order as an unsigned number.
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(layer)) << 32 |
         (static_cast<std::uint32_t>(order) ^ 0x80000000u);
}

std::uint64_t RenderSystem::SortKey::Minor(float z, int rank) {
  // A float's bits, sign-folded, sort like the float; inverted, larger z comes first.
  const float folded = z == 0 ? 0.f : z;  // -0 sorts as 0
  std::uint32_t bits = 0;
  std::memcpy(&bits, &folded, sizeof bits);  // (no std::bit_cast in the web build's library)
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
