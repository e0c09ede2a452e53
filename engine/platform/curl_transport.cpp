/*
 * Start queues a job under the mutex and wakes a single worker thread, which turns jobs into
 * libcurl easy handles on one multi handle. The worker loop takes new jobs, drives the transfers,
 * reports the finished ones and sleeps in the poll. Completions therefore run on the worker
 * thread, without the mutex held, and may call Start themselves. Shutdown sets a flag, wakes the
 * worker and joins it before the multi handle goes.
 */
#include "engine/platform/curl_transport.h"

#include <curl/curl.h>

#include <cmath>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

// 32 MiB, that is 33,554,432 bytes; a body of exactly this size still passes.
constexpr std::size_t kMaxBodyBytes = 32u << 20;

void InitialiseCurlOnce() {
  // If the initialiser throws, the flag stays unset and the next transport tries again.
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      throw std::runtime_error("libcurl could not be initialised");
    }
  });
}

// libcurl keeps raw pointers to this object and to errorText, so it must stay at one address while
// the transfer runs; the worker holds it by unique_ptr for that reason.
struct Transfer {
  CURL* easy = nullptr;
  HttpTransport::Completion done;
  std::string body;
  bool tooLarge = false;
  char errorText[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (easy != nullptr) curl_easy_cleanup(easy);
  }
};

std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  std::size_t bytes = size * count;
  // Checked before appending, so the stored body never exceeds the limit. The count is of bytes as
  // delivered to this callback, after libcurl has undone any content encoding.
  if (transfer->body.size() + bytes > kMaxBodyBytes) {
    transfer->tooLarge = true;
    return 0;  // makes libcurl stop the transfer
  }
  transfer->body.append(data, bytes);
  return bytes;
}

bool Configure(Transfer& transfer, const HttpRequest& request) {
  CURL* easy = transfer.easy;
  // The first option that fails turns ok false and skips the rest, so the request never starts
  // half configured.
  bool ok = curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str()) == CURLE_OK;
  // Signals cannot be used for time-outs off the main thread.
  ok = ok && curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 8L) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "") == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_USERAGENT, "railbuddies") == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendBody) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText) == CURLE_OK;
  if (request.timeoutSeconds > 0.0) {
    // Rounded up because libcurl reads 0 as no limit: 0.0004 s becomes 1 ms, not 0. The cap keeps
    // the cast in range where long has 32 bits.
    double milliseconds = std::ceil(request.timeoutSeconds * 1000.0);
    long limit = milliseconds >= 2147483647.0 ? 2147483647L : static_cast<long>(milliseconds);
    ok = ok && curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limit) == CURLE_OK;
  }
  return ok;
}

HttpResponse ResponseOf(Transfer& transfer, CURLcode code) {
  HttpResponse response;
  curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.responseCode);
  std::string detail = transfer.errorText[0] != '\0' ? transfer.errorText : curl_easy_strerror(code);
  if (code == CURLE_OK) {
    response.result = WebResult::Success;
    response.body = std::move(transfer.body);
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    response.result = WebResult::Timeout;
    // An aborted write reaches here only as a generic write error; the flag recovers the actual
    // reason.
    response.error = "Request timeout: " + detail;
  } else if (transfer.tooLarge) {
    response.result = WebResult::ConnectionError;
    response.error = "Response too large";
  } else {
    response.result = WebResult::ConnectionError;
    response.error = detail;
  }
  return response;
}

// An exception that left the worker's thread function would terminate the process, so it ends here
// as a warning.
void Complete(HttpTransport::Completion& done, HttpResponse response) {
  try {
    done(std::move(response));
  } catch (const std::exception& error) {
    Log::Warning(std::string("Web request completion failed: ") + error.what());
  } catch (...) {
    Log::Warning("Web request completion failed");
  }
}

class CurlTransport final : public HttpTransport {
 public:
  CurlTransport() {
    InitialiseCurlOnce();
    multi_ = curl_multi_init();
    if (multi_ == nullptr) throw std::runtime_error("libcurl could not create a transfer set");
  }

  ~CurlTransport() override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    // The worker may be asleep in the poll for up to a second. The join must come before the
    // cleanup, since the worker uses multi_ until it returns.
    curl_multi_wakeup(multi_);
    if (worker_.joinable()) worker_.join();
    curl_multi_cleanup(multi_);
  }

  void Start(const HttpRequest& request, Completion done) override {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      // The thread starts with the first request, so an unused transport has none.
      if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
      queue_.push_back({request, std::move(done)});
    }
    // A wakeup sent while the worker is not polling makes its next poll return at once, so a job
    // queued just after the swap is not left waiting.
    curl_multi_wakeup(multi_);
  }

 private:
  struct Job {
    HttpRequest request;
    Completion done;
  };

  void Run() {
    // Touched by the worker alone, hence no lock.
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> active;
    while (true) {
      std::vector<Job> jobs;
      {
        std::lock_guard lock(mutex_);
        if (stopping_) break;
        jobs.swap(queue_);
      }
      for (Job& job : jobs) {
        try {
          Begin(job, active);
        } catch (const std::exception& error) {
          Complete(job.done, HttpResponse::Failure(WebResult::ConnectionError, error.what()));
        }
      }
      int running = 0;
      curl_multi_perform(multi_, &running);
      FinishDone(active);
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    // Handles leave the multi handle before the map's destructor cleans them up.
    for (auto& [easy, transfer] : active) curl_multi_remove_handle(multi_, easy);
  }

  void Begin(Job& job, std::unordered_map<CURL*, std::unique_ptr<Transfer>>& active) {
    auto transfer = std::make_unique<Transfer>();
    transfer->done = std::move(job.done);
    transfer->easy = curl_easy_init();
    if (transfer->easy == nullptr || !Configure(*transfer, job.request) ||
        curl_multi_add_handle(multi_, transfer->easy) != CURLM_OK) {
      Complete(transfer->done, HttpResponse::Failure(WebResult::ConnectionError, "Request could not be started"));
      return;
    }
    // Copied first, as the transfer pointer is moved away in the call below.
    CURL* easy = transfer->easy;
    active.emplace(easy, std::move(transfer));
  }

  void FinishDone(std::unordered_map<CURL*, std::unique_ptr<Transfer>>& active) {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      auto found = active.find(message->easy_handle);
      if (found == active.end()) continue;
      std::unique_ptr<Transfer> transfer = std::move(found->second);
      active.erase(found);
      curl_multi_remove_handle(multi_, transfer->easy);
      HttpResponse response = ResponseOf(*transfer, message->data.result);
      Complete(transfer->done, std::move(response));
    }
  }

  CURLM* multi_ = nullptr;
  // Guards queue_ and stopping_, which callers and the worker share.
  std::mutex mutex_;
  std::vector<Job> queue_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace

std::shared_ptr<HttpTransport> MakeCurlTransport() { return std::make_shared<CurlTransport>(); }

}  // namespace engine
