#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>

#include "sdk/ads/network_sdk.h"

namespace Plumkin {

// Our stand-in for the SuperAwesome SDK: one interstitial and one video object, each with its
// configuration, loads, shows and one event handler receiving (placement id, event number).
class SuperAwesomeSdk : public NetworkSdkStandIn {
 public:
  enum class Kind { Interstitial, Video };
  enum Event {
    AD_LOADED = 0,
    AD_EMPTY = 1,
    AD_FAILED_TO_LOAD = 2,
    AD_ALREADY_LOADED = 3,
    AD_SHOWN = 4,
    AD_FAILED_TO_SHOW = 5,
    AD_CLICKED = 6,
    AD_ENDED = 7,
    AD_CLOSED = 8,
  };
  enum class CloseButton { Disabled, Enabled, EnabledWithWarning };
  using Handler = std::function<void(int placement_id, int event)>;

  Handler interstitial_handler;
  Handler video_handler;
  // The placements that have an ad ready, per kind.
  std::set<std::pair<Kind, int>> available;
  bool child_directed = false;

  void setChildDirected(bool value);
  void start(bool logging);
  void configure(Kind kind, CloseButton close_button, Handler handler);
  virtual void load(Kind kind, int placement_id);
  bool hasAdAvailable(Kind kind, int placement_id) const { return available.count({kind, placement_id}) > 0; }
  virtual void play(Kind kind, int placement_id);

  // Fires an event of one kind, as the network would.
  void Fire(Kind kind, int placement_id, int event) const;

 protected:
  bool MayTrack() const override { return !child_directed; }
};

}  // namespace Plumkin
