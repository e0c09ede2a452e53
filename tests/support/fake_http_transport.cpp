/*
 * Records each request, then answers it from the stubs or the unmatched response, or else queues
 * its completion for RespondToOldestHeld. One mutex guards all this state, and completions run
 * only after it is released.
 */
#include "tests/support/fake_http_transport.h"

namespace engine {

void FakeHttpTransport::Stub(std::string urlPrefix, HttpResponse response) {
  std::lock_guard lock(mutex_);
  stubs_.emplace_back(std::move(urlPrefix), std::move(response));
}

void FakeHttpTransport::SetUnmatched(std::optional<HttpResponse> response) {
  std::lock_guard lock(mutex_);
  unmatched_ = std::move(response);
}

bool FakeHttpTransport::RespondToOldestHeld(HttpResponse response) {
  Completion done;
  {
    std::lock_guard lock(mutex_);
    if (held_.empty()) return false;
    done = std::move(held_.front());
    held_.pop_front();
  }
  // Runs unlocked, so the completion can call Start or Stub again without deadlocking on the
  // non-recursive mutex.
  done(std::move(response));
  return true;
}

std::size_t FakeHttpTransport::heldCount() const {
  std::lock_guard lock(mutex_);
  return held_.size();
}

std::vector<HttpRequest> FakeHttpTransport::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void FakeHttpTransport::Start(const HttpRequest& request, Completion done) {
  std::optional<HttpResponse> answer;
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
    // Newest first: after stubs for "a" and then "ab", the URL "abc" gets the second one's
    // response.
    for (auto stub = stubs_.rbegin(); stub != stubs_.rend() && !answer; ++stub) {
      // A URL shorter than the prefix compares unequal.
      if (request.url.compare(0, stub->first.size(), stub->first) == 0) answer = stub->second;
    }
    if (!answer) answer = unmatched_;
    if (!answer) {
      held_.push_back(std::move(done));
      return;
    }
  }
  done(std::move(*answer));
}

}  // namespace engine
