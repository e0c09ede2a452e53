#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/http_transport.h"

namespace engine {

// A transport for tests: answers from stubs at once, or holds requests until a
// test answers them. Safe to answer from another thread.
class FakeHttpTransport final : public HttpTransport {
 public:
  // Requests whose URL starts with `urlPrefix` get `response` immediately; the latest matching stub
  // wins.
  void Stub(std::string urlPrefix, HttpResponse response);
  // The answer for a request that matches no stub. None (the default) holds it until
  // RespondToOldestHeld; a held request is never answered otherwise.
  void SetUnmatched(std::optional<HttpResponse> response);

  // Answers the oldest held request; false when none is held.
  bool RespondToOldestHeld(HttpResponse response);
  std::size_t heldCount() const;
  // Every request started, in order.
  std::vector<HttpRequest> requests() const;

  void Start(const HttpRequest& request, Completion done) override;

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<std::string, HttpResponse>> stubs_;
  std::optional<HttpResponse> unmatched_;
  std::deque<Completion> held_;
  std::vector<HttpRequest> requests_;
};

}  // namespace engine
