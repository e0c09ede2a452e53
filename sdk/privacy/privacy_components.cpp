/*
 * Registers the gate, its lock and the policy components in one call, including
 * PrivacyPolicyCallbacks, which the popup adds to its parts at run time; a further component needs
 * its own line here.
 */
#include "sdk/privacy/privacy_components.h"

#include "engine/core/component_registry.h"
#include "sdk/privacy/parental_gate.h"
#include "sdk/privacy/privacy_policy_popup.h"
#include "sdk/privacy/privacy_policy_wrapper.h"

namespace Plumkin {

void RegisterPrivacyComponents() {
  engine::ComponentRegistry::Register<ParentalGate>();
  engine::ComponentRegistry::Register<ParentalGateButtonLock>();
  engine::ComponentRegistry::Register<PrivacyPolicyWrapper>();
  engine::ComponentRegistry::Register<PrivacyPolicyButton>();
  engine::ComponentRegistry::Register<PrivacyPolicyPopupController>();
  engine::ComponentRegistry::Register<PrivacyPolicyCallbacks>();
}

}  // namespace Plumkin
