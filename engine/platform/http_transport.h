#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

enum class WebResult {
  InProgress,
  Success,
  ConnectionError,  // no HTTP answer: refused, unknown host, aborted, bad address, ...
  ProtocolError,    // an HTTP answer with a status of 400 or more
  Timeout,
};

const char* ToString(WebResult result);

struct HttpRequest {
  std::string url;
  double timeoutSeconds = 0.0;  // 0 or less: no limit
  bool followRedirects = false;
};

// What a transport reports. A transport reports Success for every HTTP answer, whatever its
// status; WebRequest turns statuses of 400 and more into ProtocolError.
struct HttpResponse {
  WebResult result = WebResult::ConnectionError;
  long responseCode = 0;
  std::string body;
  std::string error;

  static HttpResponse Answer(long responseCode, std::string body) {
    return {WebResult::Success, responseCode, std::move(body), {}};
  }
  static HttpResponse Failure(WebResult result, std::string error) { return {result, 0, {}, std::move(error)}; }
};

// Carries requests to the network. Start must not block; it calls `done` exactly once, from any
// thread and possibly before Start returns, unless the transport is destroyed first (then never).
class HttpTransport {
 public:
  using Completion = std::function<void(HttpResponse)>;
  virtual ~HttpTransport() = default;
  virtual void Start(const HttpRequest& request, Completion done) = 0;
};

}  // namespace engine
