/*
 * Hands each GET to Emscripten's asynchronous fetch and returns. A heap-allocated record travels
 * with the request through userData, and both callbacks end in Finish, which builds the response,
 * frees the fetch and calls the completion if the transport still exists.
 */
#include "engine/platform/fetch_transport.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <string>
#include <utility>

namespace engine {
namespace {

bool IsWebAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

// What a running fetch needs when it ends; `alive` is cleared when the transport goes.
struct PendingFetch {
  // Shared with the transport, so the flag can still be read after the transport is destroyed.
  std::shared_ptr<bool> alive;
  HttpTransport::Completion done;
};

HttpResponse ResponseOf(emscripten_fetch_t* fetch, bool succeeded) {
  // Built from the byte count, so zero bytes in the body survive; null data gives an empty body.
  std::string body(fetch->data ? fetch->data : "", fetch->data ? static_cast<std::size_t>(fetch->numBytes) : 0);
  // Any HTTP status is an answer; status 0 is the browser's word for "no answer at all".
  if (succeeded || fetch->status != 0) return HttpResponse::Answer(fetch->status, std::move(body));
  const bool timedOut = std::strstr(fetch->statusText, "Timeout") != nullptr;
  return HttpResponse::Failure(timedOut ? WebResult::Timeout : WebResult::ConnectionError,
                               timedOut ? "timed out" : "no answer from " + std::string(fetch->url));
}

void Finish(emscripten_fetch_t* fetch, bool succeeded) {
  auto* pending = static_cast<PendingFetch*>(fetch->userData);
  // Copies what it needs out of the fetch, so it must run before the close frees it.
  HttpResponse response = ResponseOf(fetch, succeeded);
  emscripten_fetch_close(fetch);
  if (*pending->alive) pending->done(std::move(response));
  delete pending;
}

class FetchTransport final : public HttpTransport {
 public:
  ~FetchTransport() override { *alive_ = false; }

  void Start(const HttpRequest& request, Completion done) override {
    if (!IsWebAddress(request.url)) {
      // Here the completion runs inside Start, before it returns.
      done(HttpResponse::Failure(WebResult::ConnectionError, "not a web address: " + request.url));
      return;
    }
    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strcpy(attributes.requestMethod, "GET");
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    if (request.timeoutSeconds > 0) attributes.timeoutMSecs = static_cast<unsigned long>(request.timeoutSeconds * 1000);
    // Owned by the running fetch from here on; Finish deletes it.
    attributes.userData = new PendingFetch{alive_, std::move(done)};
    attributes.onsuccess = [](emscripten_fetch_t* fetch) { Finish(fetch, true); };
    attributes.onerror = [](emscripten_fetch_t* fetch) { Finish(fetch, false); };
    emscripten_fetch(&attributes, request.url.c_str());
  }

 private:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace

std::shared_ptr<HttpTransport> MakeFetchTransport() { return std::make_shared<FetchTransport>(); }

}  // namespace engine
