#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/resource_types.h"

namespace game {

// One queued project as the ledger sees it: its cost, and whether that cost has already been
// counted into the units to bring (the flag is the project's own; the ledger sets it).
struct QueuedCost {
  const ResourceCountMap* resourcesToBuild = nullptr;
  bool* resourcesRequested = nullptr;
};

// The four per-kind counts of a station, and the rules that move units between them: what its
// queued projects still need, what its workers must still fetch, what other stations' workers
// have reserved here, and when the first project can be paid. A plain value, so every sum can
// be checked without a level.
class ResourceLedger {
 public:
  ResourceCountMap resourcesInSite;
  ResourceCountMap neededResources;
  // May fall below 0: a surplus already in site; a negative count is never fetched.
  ResourceCountMap resourcesToBring;
  ResourceCountMap reservedResources;

  // Every map gets the kinds of `catalogue`, in its order, all at 0.
  void StartEmpty(const ResourceCountMap& catalogue);

  // A project was queued: its whole cost is needed.
  void AddNeed(const ResourceCountMap& cost);
  // Counts every queued cost not yet requested into resourcesToBring and marks it requested.
  // Units in site count as spare only when no other queued project wants them and no other
  // station's worker has reserved them; spare units are not capped at the need, so a surplus
  // makes the count negative.
  void RequestCosts(const std::vector<QueuedCost>& queue);
  bool CanPay(const ResourceCountMap& cost) const;
  void Pay(const ResourceCountMap& cost);

  // A unit lies here that this station's projects do not need and nobody has reserved.
  bool IsUnused(ResourceTypes kind) const;
  // A reserving worker picks a unit up; false, with nothing changed, when none is in site.
  bool Take(ResourceTypes kind);
  // A worker of this station set out to fetch a unit.
  void SetOutToBring(ResourceTypes kind);
  // A unit arrives.
  void Receive(ResourceTypes kind);

  std::int32_t GetResourcesToBringCount() const { return resourcesToBring.Sum(); }
  std::int32_t AllResourcesCountInSite() const { return resourcesInSite.Sum(); }

  // The debug dump: a title line, then "kind count" for each kind, for each of the four maps.
  std::vector<std::string> DumpLines() const;
};

}  // namespace game
