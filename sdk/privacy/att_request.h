#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Plumkin {

// The host side of the tracking-permission request: asks the system and answers through
// ATTRequest::OnRequestResponse and ATTRequest::OnStatusResponse with one of ATTRequest's status
// texts.
class TrackingPermissionHost {
 public:
  virtual ~TrackingPermissionHost() = default;
  virtual void Ask(const std::string& message) = 0;
  virtual void QueryStatus() = 0;
};

// The desktop's stand-in: there is no such request on this computer, so it answers at once with
// the status it was given (not supported unless set).
class DesktopTrackingPermission : public TrackingPermissionHost {
 public:
  explicit DesktopTrackingPermission(std::string answer);
  void Ask(const std::string& message) override;
  void QueryStatus() override;

 private:
  std::string answer_;
};

// The tracking-permission request of iOS. The callbacks are kept until the host answers; on
// Android nothing answers. A child is never asked: while the age settings do not say the user is
// over the kids-protection limit, Request answers "restricted" at once and the system is not asked.
class ATTRequest {
 public:
  using Response = std::function<void(const std::string& status)>;

  static constexpr const char* ATT_MESSAGE =
      "By allowing tracking, we'll be able to continue developing the game and improving your in-game experience, "
      "including better tailored-ads";
  static constexpr const char* ATT_CALLBACK_AUTHORIZED = "ATTrackingManagerAuthorizationStatusAuthorized";
  static constexpr const char* ATT_CALLBACK_DENIED = "ATTrackingManagerAuthorizationStatusDenied";
  static constexpr const char* ATT_CALLBACK_RESTRICTED = "ATTrackingManagerAuthorizationStatusRestricted";
  static constexpr const char* ATT_CALLBACK_NOT_DETERMINED = "ATTrackingManagerAuthorizationStatusNotDetermined";
  static constexpr const char* ATT_CALLBACK_IOS_LOWER_THAN_14 = "iOSVersionLowerThan14";
  static constexpr const char* ATT_CALLBACK_NOT_SUPPORTED = "ATTrackingManagerNotSupported";

  static Response att_request_response;
  static Response att_status_response;

  static void Request(Response _att_request_response);
  static void GetStatus(Response _att_status_response);

  // The host's answers; each runs its stored callback once.
  static void OnRequestResponse(const std::string& status);
  static void OnStatusResponse(const std::string& status);

  // Who asks the system; null leaves the requests unanswered, as on Android. The desktop stand-in
  // answering "not supported" until set.
  static void SetHost(std::unique_ptr<TrackingPermissionHost> host);
  static void Reset();
};

}  // namespace Plumkin
