/*
 * Tests web requests from start to completion, first over real sockets on the loopback address and
 * then with a fake transport that answers on command. A request may be answered on another thread,
 * but its result becomes visible and its callback runs only when WebRequests::Poll is called, so
 * nearly every test starts a request, polls and then looks at the outcome. The transport and the
 * pending requests are shared by the process; the common fixture resets them after each test.
 */
#include "engine/platform/web_request.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <stdexcept>
#include <thread>

#include "tests/support/fake_http_transport.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// An HTTP server on 127.0.0.1 at a free port, serving a few fixed routes from its own threads.
class LocalServer {
 public:
  LocalServer() {
    server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    // The number in the path becomes the status of the answer, so /status/404 answers 404 with the
    // body "status page 404".
    server_.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      res.set_content("status page " + std::string(req.matches[1]), "text/plain");
    });
    // Holds the answer back until the destructor sets stopping_, or for 10 seconds at most, so a
    // client with a shorter limit times out first.
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      released_.wait_for(lock, 10s, [this] { return stopping_; });
      res.set_content("late", "text/plain");
    });
    server_.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
    server_.Get("/redirect-to-file",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
    // One request per connection: a kept-alive connection would hold up stop() for seconds.
    server_.set_keep_alive_max_count(1);
    // Binding before the thread starts means port_ is known, and no longer changes, by the time
    // Url is used.
    port_ = server_.bind_to_any_port("127.0.0.1");
    // The constructor then waits until the server runs, so the first request of a test cannot
    // arrive too early.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~LocalServer() {
    {
      // The flag changes under the mutex, so a /slow handler cannot check it, miss the
      // notification and then go to sleep.
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    // Waiting handlers are woken before the join; otherwise the server thread would be held up
    // until their 10 seconds had passed.
    released_.notify_all();
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable released_;
  bool stopping_ = false;
};

// A TCP port on 127.0.0.1 that is listening (when `listen` is true) but never answers, or that
// nobody listens on once the socket is closed.
class RawPort {
 public:
  explicit RawPort(bool listen) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, which asks the system for a free one; getsockname
    // reads back which port it gave.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // While listening, the system completes connections from the backlog although nobody accepts
    // them, so a client connects and then waits. With the socket closed, the port is free again
    // and connecting to it is refused.
    if (listen) {
      ::listen(fd_, 8);
    } else {
      ::close(fd_);
      // Keeps the destructor from closing the descriptor a second time, when its number might
      // belong to something else.
      fd_ = -1;
    }
  }
  ~RawPort() {
    if (fd_ >= 0) ::close(fd_);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Polls on the calling thread, so callbacks run there too. The 20-second deadline lies above the
// request timeouts used with it, so a request that hangs makes this return false instead of
// blocking the test run.
bool PollUntilDone(const WebRequest& request) {
  auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!request.isDone() && std::chrono::steady_clock::now() < deadline) {
    WebRequests::Poll();
    // Checked again so that a request that has just finished does not cost another sleep.
    if (!request.isDone()) std::this_thread::sleep_for(2ms);
  }
  return request.isDone();
}

class WebRequestTest : public ::testing::Test {
 protected:
  void TearDown() override { WebRequests::Reset(); }
};

// --- Against a real server ------------------------------------------------------------------

class WebRequestServerTest : public WebRequestTest {
 protected:
  LocalServer server;
};

TEST_F(WebRequestServerTest, SuccessBringsBodyAndCodeOnlyAtPoll) {
  auto request = WebRequest::Get(server.Url("/ok"), 5.0);
  std::this_thread::sleep_for(200ms);  // the answer has long arrived; it must still wait for Poll
  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(request->result(), WebResult::InProgress);

  ASSERT_TRUE(PollUntilDone(*request));
  EXPECT_EQ(request->result(), WebResult::Success);
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->text(), "hello");
  EXPECT_EQ(request->error(), "");
}

TEST_F(WebRequestServerTest, ErrorStatusesAreProtocolErrorsWithTheirCodeAndBody) {
  // An error status still counts as an answer: the code and the body are kept, and only the result
  // and the error text mark it as failed.
  for (int status : {400, 404, 500, 503}) {
    SCOPED_TRACE(status);
    auto request = WebRequest::Get(server.Url("/status/" + std::to_string(status)), 5.0);
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_EQ(request->result(), WebResult::ProtocolError);
    EXPECT_EQ(request->responseCode(), status);
    EXPECT_EQ(request->text(), "status page " + std::to_string(status));
    EXPECT_NE(request->error(), "");
  }
}

TEST_F(WebRequestServerTest, SlowServerTimesOut) {
  // 0.3 seconds is far below the 10 that the route may wait, and the server's destructor releases
  // the handler, so the test stays short.
  auto request = WebRequest::Get(server.Url("/slow"), 0.3);
  ASSERT_TRUE(PollUntilDone(*request));
  EXPECT_EQ(request->result(), WebResult::Timeout);
  EXPECT_NE(request->error(), "");
}

TEST_F(WebRequestServerTest, RedirectsAreFollowedOnlyWhenAsked) {
  auto plain = WebRequest::Get(server.Url("/redirect"), 5.0);
  ASSERT_TRUE(PollUntilDone(*plain));
  EXPECT_EQ(plain->result(), WebResult::Success);
  // A redirect that is not followed is a plain success with code 302 and not a protocol error.
  EXPECT_EQ(plain->responseCode(), 302);

  // The third field turns on following redirects; Get leaves it off.
  HttpRequest following{server.Url("/redirect"), 5.0, true};
  auto followed = WebRequest::Send(following);
  ASSERT_TRUE(PollUntilDone(*followed));
  EXPECT_EQ(followed->responseCode(), 200);
  EXPECT_EQ(followed->text(), "hello");
}

TEST_F(WebRequestServerTest, OnlyHttpAddressesAreFetchedAlsoAfterARedirect) {
  // The refusal comes back as the request's result, through Poll like other outcomes.
  auto local = WebRequest::Get("file:///etc/hostname", 5.0);
  ASSERT_TRUE(PollUntilDone(*local));
  EXPECT_EQ(local->result(), WebResult::ConnectionError);

  // The first hop is a valid HTTP address, so the scheme has to be checked again for the
  // redirect's target; the empty text shows that nothing was read from the file.
  HttpRequest following{server.Url("/redirect-to-file"), 5.0, true};
  auto redirected = WebRequest::Send(following);
  ASSERT_TRUE(PollUntilDone(*redirected));
  EXPECT_EQ(redirected->result(), WebResult::ConnectionError);
  EXPECT_EQ(redirected->text(), "");
}

TEST_F(WebRequestTest, RefusedConnectionIsAConnectionError) {
  RawPort closed(/*listen=*/false);
  auto request = WebRequest::Get(closed.Url(), 5.0);
  ASSERT_TRUE(PollUntilDone(*request));
  EXPECT_EQ(request->result(), WebResult::ConnectionError);
  EXPECT_NE(request->error(), "");
}

TEST_F(WebRequestTest, ManyRequestsRunTogether) {
  LocalServer server;
  std::vector<std::shared_ptr<WebRequest>> requests;
  // Odd indexes ask for /ok and even ones for a 404, so an answer delivered to the wrong request
  // would show up as a wrong code.
  for (int i = 0; i < 8; ++i) requests.push_back(WebRequest::Get(server.Url(i % 2 ? "/ok" : "/status/404"), 5.0));
  for (auto& request : requests) ASSERT_TRUE(PollUntilDone(*request));
  for (int i = 0; i < 8; ++i) EXPECT_EQ(requests[i]->responseCode(), i % 2 ? 200 : 404);
}

// The process must end normally while a transfer is still waiting for an answer.
TEST(WebRequestDeathTest, RequestStillRunningAtExitDoesNotCrash) {
  // In this style the child process starts the test binary afresh instead of going on from a fork,
  // which matters when other threads may be running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child connects to a port that never answers, with a 30-second limit, and exits while the
  // transfer is open. Code 0 needs both an unfinished request and a normal end of the process; a
  // crash during shutdown fails the test.
  EXPECT_EXIT(
      {
        RawPort silent(/*listen=*/true);
        auto request = WebRequest::Get(silent.Url(), 30.0);
        std::this_thread::sleep_for(200ms);
        WebRequests::Poll();
        std::exit(request->isDone() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

// --- With a swapped transport -------------------------------------------------------------

class WebRequestFakeTest : public WebRequestTest {
 protected:
  void SetUp() override { WebRequests::SetTransport(fake); }
  std::shared_ptr<FakeHttpTransport> fake = std::make_shared<FakeHttpTransport>();
};

TEST_F(WebRequestFakeTest, ImmediateAnswerStillWaitsForPollAndCallbacksRunThereInOrder) {
  // app.json is answered by the stub for its parent address, while "missing", which both stubs
  // would fit, gets the more exact one.
  fake->Stub("http://config/", HttpResponse::Answer(200, "{}"));
  fake->Stub("http://config/missing", HttpResponse::Answer(404, "nope"));
  std::vector<std::string> order;
  std::thread::id callbackThread;
  auto first = WebRequest::Get("http://config/app.json", 1.0);
  auto second = WebRequest::Get("http://config/missing", 1.0);
  first->OnComplete([&](WebRequest& r) {
    order.push_back(r.text());
    callbackThread = std::this_thread::get_id();
  });
  second->OnComplete([&](WebRequest& r) { order.push_back(r.text()); });
  // The fake has answered by now, yet nothing is visible until Poll.
  EXPECT_FALSE(first->isDone());
  EXPECT_TRUE(order.empty());

  WebRequests::Poll();
  EXPECT_EQ(order, (std::vector<std::string>{"{}", "nope"}));
  EXPECT_EQ(callbackThread, std::this_thread::get_id());
  EXPECT_EQ(first->result(), WebResult::Success);
  EXPECT_EQ(second->result(), WebResult::ProtocolError);
  EXPECT_EQ(second->responseCode(), 404);
  ASSERT_EQ(fake->requests().size(), 2u);
  // The fake records what it was given, which shows that Get passes the timeout on and leaves
  // redirects off.
  EXPECT_EQ(fake->requests()[0].timeoutSeconds, 1.0);
  EXPECT_FALSE(fake->requests()[0].followRedirects);

  WebRequests::Poll();
  EXPECT_EQ(order.size(), 2u);  // each callback runs once
}

TEST_F(WebRequestFakeTest, AnswerFromAnotherThreadArrivesAtTheNextPoll) {
  // No stub matches and no default answer is set, so the fake holds the request until it is told
  // to respond.
  auto request = WebRequest::Get("http://held/", 1.0);
  ASSERT_EQ(fake->heldCount(), 1u);
  std::thread answering([this] { fake->RespondToOldestHeld(HttpResponse::Answer(200, "late")); });
  answering.join();
  // The answering thread has been joined, so the answer is surely in; only the missing Poll keeps
  // the request open.
  EXPECT_FALSE(request->isDone());
  WebRequests::Poll();
  EXPECT_EQ(request->text(), "late");
}

TEST_F(WebRequestFakeTest, DroppedHandleStillCompletesWithItsCallback) {
  fake->SetUnmatched(HttpResponse::Failure(WebResult::Timeout, "slow"));
  WebResult seen = WebResult::InProgress;
  // The returned handle is a temporary that dies at the end of this statement, so the pending
  // request has to be kept alive elsewhere until its callback has run.
  WebRequest::Get("http://fire-and-forget/", 1.0)->OnComplete([&](WebRequest& r) { seen = r.result(); });
  WebRequests::Poll();
  EXPECT_EQ(seen, WebResult::Timeout);
}

TEST_F(WebRequestFakeTest, RequestStartedInACallbackCompletesAtTheFollowingPoll) {
  fake->SetUnmatched(HttpResponse::Answer(200, "x"));
  std::shared_ptr<WebRequest> inner;
  auto outer = WebRequest::Get("http://outer/", 1.0);
  // The inner request is answered at once but has to wait for the second Poll. Otherwise a
  // callback that always starts another request could keep a single Poll from ending.
  outer->OnComplete([&](WebRequest&) { inner = WebRequest::Get("http://inner/", 1.0); });
  WebRequests::Poll();
  ASSERT_TRUE(inner);
  EXPECT_FALSE(inner->isDone());
  WebRequests::Poll();
  EXPECT_TRUE(inner->isDone());
}

TEST_F(WebRequestFakeTest, AbortedRequestIgnoresItsLateAnswer) {
  bool called = false;
  auto request = WebRequest::Get("http://held/", 1.0);
  request->OnComplete([&](WebRequest&) { called = true; });
  // Aborting finishes the request on the spot, without a Poll and without its callback. The late
  // answer must then change neither the text nor that silence.
  request->Abort();
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->result(), WebResult::ConnectionError);
  fake->RespondToOldestHeld(HttpResponse::Answer(200, "late"));
  WebRequests::Poll();
  EXPECT_EQ(request->text(), "");
  EXPECT_FALSE(called);
}

TEST_F(WebRequestFakeTest, ResetRestoresTheDefaultTransportAndCutsOffEarlierRequests) {
  bool called = false;
  auto request = WebRequest::Get("http://held/", 1.0);
  request->OnComplete([&](WebRequest&) { called = true; });
  WebRequests::Reset();
  EXPECT_NE(WebRequests::transport(), fake);
  fake->RespondToOldestHeld(HttpResponse::Answer(200, "late"));
  WebRequests::Poll();
  // Unlike an aborted request, one cut off by Reset never becomes done, so code that waits for it
  // has to give up by itself.
  EXPECT_FALSE(request->isDone());
  EXPECT_FALSE(called);
}

// A callback's captures belong to the main thread; an answer from a transport thread must never
// be the one that destroys them.
TEST_F(WebRequestFakeTest, DroppedRequestsAreReleasedOnTheMainThread) {
  struct Probe {
    std::thread::id* destroyedOn;
    ~Probe() { *destroyedOn = std::this_thread::get_id(); }
  };
  std::thread::id destroyedOn;
  // Built in place with new and braces, so no temporary Probe is destroyed early and writes a
  // thread id.
  std::shared_ptr<Probe> probe(new Probe{&destroyedOn});
  WebRequest::Get("http://held/", 1.0)->OnComplete([probe](WebRequest&) {});
  // From here on, the callback's capture is the only owner, so the probe dies exactly when the
  // request's callback is released.
  probe.reset();
  WebRequests::Reset();
  // A default-made thread id matches no running thread, so equality shows both that Reset
  // destroyed the probe and that it did so on this thread.
  EXPECT_EQ(destroyedOn, std::this_thread::get_id());
  // The transport still holds the completion of a request that is already gone; using it from
  // another thread has to be harmless.
  std::thread answering([this] { fake->RespondToOldestHeld(HttpResponse::Answer(200, "late")); });
  answering.join();
  WebRequests::Poll();
}

TEST_F(WebRequestFakeTest, FailingTransportOrCallbackDoesNotReachTheCaller) {
  class Throwing final : public HttpTransport {
    void Start(const HttpRequest&, Completion) override { throw std::runtime_error("no sockets"); }
  };
  // The exception from Start must not leave Get. It becomes a connection error that is delivered
  // at Poll and keeps the text "no sockets".
  WebRequests::SetTransport(std::make_shared<Throwing>());
  auto refused = WebRequest::Get("http://any/", 1.0);
  EXPECT_FALSE(refused->isDone());

  // Changing the transport, unlike Reset, does not cut off the pending request: "refused" is still
  // completed by the Poll below.
  WebRequests::SetTransport(fake);
  fake->SetUnmatched(HttpResponse::Answer(200, "ok"));
  bool laterCallbackRan = false;
  // This callback throws inside Poll, which has to carry on with the callback of the next request.
  WebRequest::Get("http://a/", 1.0)->OnComplete([](WebRequest&) { throw std::runtime_error("bug"); });
  WebRequest::Get("http://b/", 1.0)->OnComplete([&](WebRequest&) { laterCallbackRan = true; });
  WebRequests::Poll();
  EXPECT_EQ(refused->result(), WebResult::ConnectionError);
  EXPECT_NE(refused->error().find("no sockets"), std::string::npos);
  EXPECT_TRUE(laterCallbackRan);
}

TEST(WebRequestEscapeTest, EncodesEverythingButUnreservedCharacters) {
  // Escaping works byte by byte, so the two bytes of one UTF-8 character give %C3%A9, and a space
  // becomes %20, not a plus sign. The zero byte needs the explicit length 2, since the string
  // would otherwise end before it.
  const std::pair<std::string, std::string> cases[] = {
      {"abcXYZ019-_.~", "abcXYZ019-_.~"},
      {"a b&c=d", "a%20b%26c%3Dd"},
      {"saved data: \"x\"/?#", "saved%20data%3A%20%22x%22%2F%3F%23"},
      {"\xc3\xa9", "%C3%A9"},
      {std::string("\0\n", 2), "%00%0A"},
      {"", ""},
  };
  for (const auto& [raw, escaped] : cases) EXPECT_EQ(WebRequest::EscapeUrl(raw), escaped) << raw;
}

}  // namespace
}  // namespace engine
