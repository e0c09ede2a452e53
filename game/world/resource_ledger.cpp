/*
 * Keeps a station's four counts in step while its projects are queued, supplied and paid. AddNeed
 * raises the need, RequestCosts turns costs into units to fetch, SetOutToBring and Receive follow
 * a unit on its way in, and Pay takes the cost off stock and need together. Take serves the other
 * direction, giving a unit to a worker from elsewhere.
 */
#include "game/world/resource_ledger.h"

#include <algorithm>

namespace game {

namespace {

ResourceCountMap Zeroes(const ResourceCountMap& catalogue) {
  ResourceCountMap zeroes;
  for (const auto& entry : catalogue) zeroes.Add(entry.resourceType, 0);
  return zeroes;
}

void DumpMap(std::vector<std::string>& lines, const char* title, const ResourceCountMap& map) {
  lines.emplace_back(title);
  for (const auto& [kind, count] : map) lines.push_back(std::string(ToString(kind)) + " " + std::to_string(count));
}

}  // namespace

void ResourceLedger::StartEmpty(const ResourceCountMap& catalogue) {
  resourcesInSite = Zeroes(catalogue);
  neededResources = resourcesInSite;
  resourcesToBring = resourcesInSite;
  reservedResources = resourcesInSite;
}

void ResourceLedger::AddNeed(const ResourceCountMap& cost) {
  for (const auto& [kind, count] : cost) neededResources[kind] += count;
}

void ResourceLedger::RequestCosts(const std::vector<QueuedCost>& queue) {
  for (const QueuedCost& project : queue) {
    // The flag keeps a repeated call from counting the same cost twice.
    if (!project.resourcesToBuild || !project.resourcesRequested || *project.resourcesRequested) continue;
    *project.resourcesRequested = true;
    for (const auto& [kind, count] : *project.resourcesToBuild) {
      // Sums what the other queued projects cost in this kind, including those already requested;
      // the project leaves itself out by comparing cost pointers.
      std::int32_t others = 0;
      for (const QueuedCost& other : queue)
        if (other.resourcesToBuild && other.resourcesToBuild != project.resourcesToBuild &&
            other.resourcesToBuild->ContainsKey(kind))
          others += (*other.resourcesToBuild)[kind];
      // With 5 in site, 1 reserved and 2 wanted by others, 2 are spare, so a cost of 3 adds 1 to
      // bring.
      const std::int32_t spare = std::max(0, resourcesInSite[kind] - reservedResources[kind] - others);
      resourcesToBring[kind] += count - spare;
    }
  }
}

// Compares with the stock alone, so reserved units count too; an empty cost can be paid.
bool ResourceLedger::CanPay(const ResourceCountMap& cost) const {
  return std::all_of(cost.begin(), cost.end(), [this](const auto& e) { return resourcesInSite[e.resourceType] >= e.count; });
}

// Does not check the stock, so CanPay must hold first or counts go negative.
void ResourceLedger::Pay(const ResourceCountMap& cost) {
  for (const auto& [kind, count] : cost) {
    resourcesInSite[kind] -= count;
    neededResources[kind] -= count;
  }
}

bool ResourceLedger::IsUnused(ResourceTypes kind) const {
  return resourcesInSite[kind] - neededResources[kind] - reservedResources[kind] > 0;
}

bool ResourceLedger::Take(ResourceTypes kind) {
  if (resourcesInSite[kind] <= 0) return false;
  resourcesInSite[kind] -= 1;
  // Stock and reservation drop together, so IsUnused gives the same answer before and after a
  // pick-up.
  reservedResources[kind] -= 1;
  return true;
}

void ResourceLedger::SetOutToBring(ResourceTypes kind) { resourcesToBring[kind] -= 1; }

void ResourceLedger::Receive(ResourceTypes kind) { resourcesInSite[kind] += 1; }

std::vector<std::string> ResourceLedger::DumpLines() const {
  std::vector<std::string> lines;
  DumpMap(lines, "In site: ", resourcesInSite);
  DumpMap(lines, "Needed: ", neededResources);
  DumpMap(lines, "To bring: ", resourcesToBring);
  DumpMap(lines, "Reserved: ", reservedResources);
  return lines;
}

}  // namespace game
