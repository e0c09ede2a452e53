#include "engine/platform/web_request.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#if defined(__EMSCRIPTEN__)
#include "engine/platform/fetch_transport.h"
#else
#include "engine/platform/curl_transport.h"
#endif
#include "engine/core/log.h"

namespace engine {
namespace {

// Responses handed over by transports, waiting for the main thread. A completion holds only the
// inbox and the request's number, never the request: requests are owned on the main thread, so
// they (and their callbacks' captures) are always destroyed there. A Reset starts a new inbox,
// which cuts off every earlier request.
class Inbox {
 public:
  using Entry = std::pair<std::uint64_t, HttpResponse>;

  void Push(std::uint64_t id, HttpResponse response) {
    std::lock_guard lock(mutex_);
    entries_.emplace_back(id, std::move(response));
  }
  std::vector<Entry> Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(entries_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<Entry> entries_;
};

// Stands in when libcurl cannot be set up, so that requests fail instead of the caller.
class UnavailableTransport final : public HttpTransport {
 public:
  explicit UnavailableTransport(std::string reason) : reason_(std::move(reason)) {}
  void Start(const HttpRequest&, Completion done) override {
    done(HttpResponse::Failure(WebResult::ConnectionError, reason_));
  }

 private:
  std::string reason_;
};

std::shared_ptr<HttpTransport> MakeDefaultTransport() {
  try {
#if defined(__EMSCRIPTEN__)
    return MakeFetchTransport();
#else
    return MakeCurlTransport();
#endif
  } catch (const std::exception& error) {
    Log::Warning(std::string("No network: ") + error.what());
    return std::make_shared<UnavailableTransport>(error.what());
  }
}

struct WebState {
  // The default transport is made first so that libcurl (and the TLS library under it) is set up
  // before this state exists; the state is then torn down at exit before they are, which stops
  // the worker thread while the libraries still work.
  std::shared_ptr<HttpTransport> defaultTransport = MakeDefaultTransport();
  std::shared_ptr<HttpTransport> transport = defaultTransport;
  std::shared_ptr<Inbox> inbox = std::make_shared<Inbox>();
  // Started and not yet delivered; this keeps fire-and-forget requests alive until they complete.
  std::unordered_map<std::uint64_t, std::shared_ptr<WebRequest>> inFlight;
  std::uint64_t nextId = 1;
};

WebState& State() {
  static WebState state;
  return state;
}

void RunCallback(WebRequest::Callback& callback, WebRequest& request) {
  if (!callback) return;
  try {
    callback(request);
  } catch (const std::exception& error) {
    Log::Warning("Web request callback for " + request.url() + " failed: " + error.what());
  } catch (...) {
    Log::Warning("Web request callback for " + request.url() + " failed");
  }
}

}  // namespace

const char* ToString(WebResult result) {
  switch (result) {
    case WebResult::InProgress:
      return "InProgress";
    case WebResult::Success:
      return "Success";
    case WebResult::ConnectionError:
      return "ConnectionError";
    case WebResult::ProtocolError:
      return "ProtocolError";
    case WebResult::Timeout:
      return "Timeout";
  }
  return "Unknown";
}

WebRequest::WebRequest(Key, HttpRequest request) : request_(std::move(request)) {}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, double timeoutSeconds) {
  HttpRequest request;
  request.url = std::move(url);
  request.timeoutSeconds = timeoutSeconds;
  return Send(std::move(request));
}

std::shared_ptr<WebRequest> WebRequest::Send(HttpRequest request) {
  auto created = std::make_shared<WebRequest>(Key{}, std::move(request));
  WebState& state = State();
  created->id_ = state.nextId++;
  state.inFlight.emplace(created->id_, created);
  std::shared_ptr<Inbox> inbox = state.inbox;
  std::uint64_t id = created->id_;
  try {
    state.transport->Start(created->request_,
                           [inbox, id](HttpResponse response) { inbox->Push(id, std::move(response)); });
  } catch (const std::exception& error) {
    inbox->Push(id, HttpResponse::Failure(WebResult::ConnectionError,
                                          std::string("Request could not be started: ") + error.what()));
  }
  return created;
}

void WebRequest::OnComplete(Callback callback) {
  if (result_ == WebResult::InProgress) {
    callback_ = std::move(callback);
  } else if (!aborted_) {
    RunCallback(callback, *this);
  }
}

void WebRequest::Abort() {
  if (isDone()) return;
  aborted_ = true;
  result_ = WebResult::ConnectionError;
  error_ = "Request aborted";
  callback_ = nullptr;
  State().inFlight.erase(id_);
}

void WebRequest::Finish(HttpResponse response) {
  responseCode_ = response.responseCode;
  text_ = std::move(response.body);
  error_ = std::move(response.error);
  result_ = response.result;
  if (result_ == WebResult::Success && responseCode_ >= 400) {
    result_ = WebResult::ProtocolError;
    error_ = "HTTP " + std::to_string(responseCode_);
  } else if (result_ == WebResult::InProgress) {
    result_ = WebResult::ConnectionError;  // a transport must not report "still running"
  }
}

std::string WebRequest::EscapeUrl(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  escaped.reserve(text.size());
  for (unsigned char c : text) {
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '_' || c == '.' || c == '~';
    if (unreserved) {
      escaped.push_back(static_cast<char>(c));
    } else {
      escaped.push_back('%');
      escaped.push_back(kHex[c >> 4]);
      escaped.push_back(kHex[c & 0x0F]);
    }
  }
  return escaped;
}

void WebRequests::Poll() {
  WebState& state = State();
  std::shared_ptr<Inbox> inbox = state.inbox;
  for (auto& [id, response] : inbox->Take()) {
    auto found = state.inFlight.find(id);
    if (found == state.inFlight.end()) continue;  // aborted, or answered twice by a faulty transport
    std::shared_ptr<WebRequest> request = std::move(found->second);
    state.inFlight.erase(found);
    request->Finish(std::move(response));
    WebRequest::Callback callback = std::exchange(request->callback_, nullptr);
    RunCallback(callback, *request);
  }
}

void WebRequests::SetTransport(std::shared_ptr<HttpTransport> transport) {
  WebState& state = State();
  state.transport = transport ? std::move(transport) : state.defaultTransport;
}

std::shared_ptr<HttpTransport> WebRequests::transport() { return State().transport; }

void WebRequests::Reset() {
  WebState& state = State();
  state.transport = state.defaultTransport;
  state.inbox = std::make_shared<Inbox>();
  // Destroyed after the swap: a callback's captures may start requests as they go.
  auto dropped = std::exchange(state.inFlight, {});
}

}  // namespace engine
