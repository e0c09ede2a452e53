#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace Plumkin {

// Carries a panel ad of the maker's network on the screen it is placed on: asks the coordinator
// for a panel at "start_panel" every frame until one shows, and hides it when it goes away.
class PanelAdController : public engine::Component {
  RB_COMPONENT(PanelAdController)

 public:
  static constexpr std::int32_t STATE_DISABLED = 0;
  static constexpr std::int32_t STATE_WAITING = 1;
  static constexpr std::int32_t STATE_SHOWING = 2;

  bool animationOnClose = false;
  bool autoShow = true;
  bool autoClose = true;
  std::int32_t state = STATE_DISABLED;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void Show();
  void Hide();
};

// The ad SDK's attribution records. This app neither loads nor sends them.
struct AdNetwork {
  std::string name;
  std::vector<std::string> skadnetworks_ids;
};
struct Mediation {
  std::vector<AdNetwork> ad_networks;
};
struct Skadnetworks {
  Mediation ironsource_mediation;
  Mediation admob_mediation;
  Mediation applovin_max_mediation;
};
struct SkadNetworkData {
  Skadnetworks skadnetworks;
};
class AdNetworksAttribution {
 public:
  static void Register() {}
  static void UpdateConversionValue(int /*conversion_value*/) {}
};

}  // namespace Plumkin
