/*
 * Holds one yes-or-no answer, false until Decide sets it from a rule, and tells the single
 * listener only when a decision changes it.
 */
#include "sdk/core/user_tracking.h"

#include <utility>

namespace Plumkin {
namespace {

struct UserTrackingState {
  bool allowed = false;
  UserTracking::Listener listener;
};

UserTrackingState& State() {
  static UserTrackingState state;
  return state;
}

}  // namespace

bool UserTracking::Allowed() { return State().allowed; }

void UserTracking::Decide(const TrackingRule& rule) {
  const bool allowed = rule.Allows();
  if (allowed == State().allowed) return;
  // Stored before the listener runs, so Allowed() called from inside it gives the new answer.
  State().allowed = allowed;
  if (State().listener) State().listener(allowed);
}

void UserTracking::SetListener(Listener listener) { State().listener = std::move(listener); }

void UserTracking::Reset() { State().allowed = false; }

}  // namespace Plumkin
