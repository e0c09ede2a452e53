#pragma once

namespace game {

// A gathering bonus a worker has while it stands at one of its bonus sites. It is added once on
// arrival at a bonus site and taken off once on leaving for any other station; a move between two
// bonus sites keeps it as it is, so the efficiency never climbs with every move.
struct SiteBonus {
  bool applied = false;

  // The gathering efficiency after moving to a station (bonusSite: a site of a bonus kind).
  float Moved(bool bonusSite, float gatheringEfficiency, float bonus) {
    if (bonusSite && !applied) {
      applied = true;
      return gatheringEfficiency + bonus;
    }
    if (!bonusSite && applied) {
      applied = false;
      return gatheringEfficiency - bonus;
    }
    return gatheringEfficiency;
  }
};

// The entertainer's boost: a share per working co-worker, added to its work efficiency. It
// remembers the boost it added and the efficiency it left; when something else (the water need)
// has written the efficiency since, the remembered boost is already gone and is not taken off
// again, so the efficiency never falls below what that writer set.
struct EntertainerBoost {
  float previouseBoost = 0;
  float lastWritten = 0;
  bool written = false;

  float Apply(float workEfficiency, int workingCoworkers, float perCoworker) {
    if (written && workEfficiency != lastWritten) previouseBoost = 0;
    const float base = workEfficiency - previouseBoost;
    previouseBoost = perCoworker * static_cast<float>(workingCoworkers);
    lastWritten = base + previouseBoost;
    written = true;
    return lastWritten;
  }
};

}  // namespace game
