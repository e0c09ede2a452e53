/*
 * Records every SDK call as text and keeps the little state that is read back later: the child
 * flag and one event handler per kind. No method here adds to or clears the set of available
 * placements, so a play leaves it as it was. Events reach a handler only through Fire, and only
 * after configure has stored one for that kind.
 */
#include "sdk/ads/superawesome_sdk.h"

namespace Plumkin {
namespace {

std::string Name(SuperAwesomeSdk::Kind kind) {
  return kind == SuperAwesomeSdk::Kind::Interstitial ? "interstitial" : "video";
}

}  // namespace

// MayTrack answers the opposite of this flag, so the wrapper sets it before start.
void SuperAwesomeSdk::setChildDirected(bool value) {
  Record("setChildDirected", {value ? "true" : "false"});
  child_directed = value;
}

void SuperAwesomeSdk::start(bool logging) {
  Record("start", {logging ? "logging" : "quiet"});
  Send("start");
}

void SuperAwesomeSdk::configure(Kind kind, CloseButton close_button, Handler handler) {
  const char* close = close_button == CloseButton::Disabled  ? "close disabled"
                      : close_button == CloseButton::Enabled ? "close enabled"
                                                             : "close with warning";
  Record("configure", {Name(kind), "production", "test mode off", "any orientation", close});
  (kind == Kind::Interstitial ? interstitial_handler : video_handler) = std::move(handler);
}

void SuperAwesomeSdk::load(Kind kind, int placement_id) {
  Record("load", {Name(kind), std::to_string(placement_id)});
  Send(Name(kind) + " request");
}

void SuperAwesomeSdk::play(Kind kind, int placement_id) { Record("play", {Name(kind), std::to_string(placement_id)}); }

// Before configure the handler is empty and the event is dropped.
void SuperAwesomeSdk::Fire(Kind kind, int placement_id, int event) const {
  const Handler& handler = kind == Kind::Interstitial ? interstitial_handler : video_handler;
  if (handler) handler(placement_id, event);
}

}  // namespace Plumkin
