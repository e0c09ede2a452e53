/*
 * Turns a callback name into its event id by linear search, the matching index being the id; on an
 * unknown name `id` keeps its old value.
 */
#include "sdk/ads/plumkin_ads_event.h"

namespace Plumkin::Ads {

bool Utils::EventForMethod(std::string_view method, PlumkinAdsEvent::eventId& id) {
  for (std::size_t i = 0; i < EVENT_METHOD_NAMES.size(); ++i) {
    if (method == EVENT_METHOD_NAMES[i]) {
      id = static_cast<PlumkinAdsEvent::eventId>(i);
      return true;
    }
  }
  if (method == METHOD_NAME_PRODUCTION_APP_ID_REQUEST) {
    id = PlumkinAdsEvent::eventId::PODUCTION_APP_ID_REQUEST;
    return true;
  }
  return false;
}

}  // namespace Plumkin::Ads
