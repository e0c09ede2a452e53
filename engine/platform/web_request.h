#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/http_transport.h"

namespace engine {

// One asynchronous HTTP GET. The transfer runs off the main thread; its outcome becomes visible
// only inside WebRequests::Poll, which the frame loop calls once per frame, so every caller sees
// results at the same point of a frame. All members are for the main thread.
//
// The system keeps a request alive until it completes, so a caller may drop its handle
// (fire-and-forget) and a completion callback still runs. Requests and their callbacks are only
// ever touched, and destroyed, on the main thread.
class WebRequest {
  struct Key {};

 public:
  using Callback = std::function<void(WebRequest&)>;

  static std::shared_ptr<WebRequest> Get(std::string url, double timeoutSeconds);
  static std::shared_ptr<WebRequest> Send(HttpRequest request);

  WebRequest(Key, HttpRequest request);

  const std::string& url() const { return request_.url; }
  bool isDone() const { return result_ != WebResult::InProgress; }
  WebResult result() const { return result_; }
  long responseCode() const { return responseCode_; }
  // The body received, also for error statuses.
  const std::string& text() const { return text_; }
  const std::string& error() const { return error_; }

  // Runs once inside Poll when the request completes; at once when it is already done.
  void OnComplete(Callback callback);
  // Gives up on the request: it is done at once as a ConnectionError "Request aborted"; a later
  // answer and the completion callback are dropped.
  void Abort();

  // Percent-encodes every byte except letters, digits and "-_.~", for query values.
  static std::string EscapeUrl(std::string_view text);

 private:
  friend class WebRequests;
  void Finish(HttpResponse response);

  HttpRequest request_;
  WebResult result_ = WebResult::InProgress;
  long responseCode_ = 0;
  std::string text_;
  std::string error_;
  Callback callback_;
  std::uint64_t id_ = 0;
  bool aborted_ = false;
};

// The class-level side of web requests: the poll step and the transport in use.
class WebRequests {
 public:
  // Delivers every response that has arrived since the last Poll, in arrival order, and runs the
  // completion callbacks. Responses arriving during Poll (also for requests started by a callback)
  // wait for the next Poll.
  static void Poll();

  // The transport for requests started from now on; nullptr means the default (libcurl).
  static void SetTransport(std::shared_ptr<HttpTransport> transport);
  static std::shared_ptr<HttpTransport> transport();
  // Back to the default transport; responses of requests started before are never delivered.
  static void Reset();
};

}  // namespace engine
