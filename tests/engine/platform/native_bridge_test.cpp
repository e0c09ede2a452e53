/*
 * Exercises both directions of the bridge: calls from the engine to registered class handlers, and
 * messages from native code back to the engine. A call runs its handler at once and returns text,
 * which CallBool and CallInt convert. A message is only queued, from whichever thread, and reaches
 * the delivery function when Poll runs. The fixture installs a delivery that records into a
 * vector, and resets the static bridge after each test.
 */
#include "engine/platform/native_bridge.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <tuple>

namespace engine {
namespace {

using Delivered = std::tuple<std::string, std::string, std::string>;

class NativeBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NativeBridge::SetMessageDelivery(
        [this](const std::string& object, const std::string& method, const std::string& argument) {
          delivered.emplace_back(object, method, argument);
        });
  }
  // The delivery holds a pointer to this fixture, so it must be dropped before the fixture is
  // destroyed.
  void TearDown() override { NativeBridge::Reset(); }
  std::vector<Delivered> delivered;
};

TEST_F(NativeBridgeTest, CallsReachTheHandlerOfTheirClassWithTheirArguments) {
  std::vector<std::string> seen;
  // A class can be registered as a table with one handler per method, or, as further down, as one
  // function that receives the method name itself.
  NativeBridge::RegisterClass("com.example.Ads",
                              {
                                  {"getInstance", [](const NativeBridge::Args&) { return std::string("bridge"); }},
                                  {"setCacheIdleTimeout",
                                   [&](const NativeBridge::Args& args) {
                                     seen = args;
                                     return std::string();
                                   }},
                                  {"isReady", [](const NativeBridge::Args&) { return std::string("True"); }},
                                  {"count", [](const NativeBridge::Args&) { return std::string("12"); }},
                              });
  NativeBridge::RegisterClass(
      "com.example.Other", [](const std::string& method, const NativeBridge::Args& args) -> std::optional<std::string> {
        return "other:" + method + ":" + (args.empty() ? "" : args[0]);
      });

  EXPECT_EQ(NativeBridge::Call("com.example.Ads", "getInstance"), "bridge");
  EXPECT_EQ(NativeBridge::Call("com.example.Other", "anything", {"x"}), "other:anything:x");
  // Arguments travel as text, so Box turns 30 into "30" and true into "true".
  NativeBridge::Call("com.example.Ads", "setCacheIdleTimeout", {NativeBridge::Box(30), NativeBridge::Box(true)});
  EXPECT_EQ(seen, (std::vector<std::string>{"30", "true"}));
  // "True" with a capital counts as true, while other text such as "bridge" reads as false.
  EXPECT_TRUE(NativeBridge::CallBool("com.example.Ads", "isReady"));
  EXPECT_FALSE(NativeBridge::CallBool("com.example.Ads", "getInstance"));
  EXPECT_EQ(NativeBridge::CallInt("com.example.Ads", "count"), 12);
  // "bridge" is not a number, so the caller's fallback of -1 comes back.
  EXPECT_EQ(NativeBridge::CallInt("com.example.Ads", "getInstance", {}, -1), -1);
}

TEST_F(NativeBridgeTest, UnknownClassOrMethodGivesEmptyTextAndIsLoggedOnce) {
  NativeBridge::RegisterClass("Known", {{"ping", [](const NativeBridge::Args&) { return std::string("pong"); }}});
  testing::internal::CaptureStderr();
  // Three rounds show that the result stays empty each time while the log grows only in the first.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(NativeBridge::Call("Missing", "ping"), "");
    EXPECT_EQ(NativeBridge::Call("Known", "pang"), "");
  }
  std::string log = testing::internal::GetCapturedStderr();
  auto count = [&](const std::string& text) {
    std::size_t n = 0;
    // Searching resumes one character after each hit, so the count covers every occurrence in the
    // log.
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("Missing"), 1u);
  EXPECT_EQ(count("Known.pang"), 1u);
  EXPECT_EQ(NativeBridge::Call("Known", "ping"), "pong");
}

TEST_F(NativeBridgeTest, ThrowingHandlerGivesEmptyText) {
  NativeBridge::RegisterClass(
      "Faulty",
      {{"boom", [](const NativeBridge::Args&) -> std::string { throw std::runtime_error("native failure"); }}});
  testing::internal::CaptureStderr();
  // The exception stays inside Call: the caller sees the same empty text as for an unknown method,
  // and the reason goes to the log.
  EXPECT_EQ(NativeBridge::Call("Faulty", "boom"), "");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("native failure"), std::string::npos);
}

TEST_F(NativeBridgeTest, MessagesArriveOnlyAtPollInTheOrderQueued) {
  NativeBridge::QueueMessage("AdsFacade", "OnLoadedCallback", "a");
  NativeBridge::QueueMessage("AdsFacade", "OnOpenedCallback", "b");
  NativeBridge::QueueMessage("Other", "OnPanelShowCallback", "");
  // Queueing alone must not deliver, which lets native code queue at moments when the engine is
  // not ready to react.
  EXPECT_TRUE(delivered.empty());
  EXPECT_EQ(NativeBridge::Poll(), 3u);
  EXPECT_EQ(delivered, (std::vector<Delivered>{{"AdsFacade", "OnLoadedCallback", "a"},
                                               {"AdsFacade", "OnOpenedCallback", "b"},
                                               {"Other", "OnPanelShowCallback", ""}}));
  // A poll takes its messages off the queue, so nothing arrives twice.
  EXPECT_EQ(NativeBridge::Poll(), 0u);
}

TEST_F(NativeBridgeTest, MessagesQueuedWhileDeliveringWaitForTheNextPoll) {
  NativeBridge::SetMessageDelivery(
      [this](const std::string& object, const std::string& method, const std::string& argument) {
        delivered.emplace_back(object, method, argument);
        // Poll handles only what was waiting when it began. If it also took messages added on the
        // way, a receiver that always answers would keep it from ever returning.
        if (argument == "first") NativeBridge::QueueMessage(object, method, "echo");
      });
  NativeBridge::QueueMessage("O", "M", "first");
  EXPECT_EQ(NativeBridge::Poll(), 1u);
  EXPECT_EQ(NativeBridge::pendingMessages(), 1u);
  EXPECT_EQ(NativeBridge::Poll(), 1u);
  EXPECT_EQ(std::get<2>(delivered.back()), "echo");
}

TEST_F(NativeBridgeTest, MessagesWaitUntilThereIsADelivery) {
  NativeBridge::SetMessageDelivery(nullptr);
  NativeBridge::QueueMessage("O", "M", "early");
  // Without a delivery, Poll reports 0 and keeps the message instead of dropping it.
  EXPECT_EQ(NativeBridge::Poll(), 0u);
  // Puts the recording delivery back, after which the early message arrives.
  SetUp();
  EXPECT_EQ(NativeBridge::Poll(), 1u);
  EXPECT_EQ(delivered.size(), 1u);
}

TEST_F(NativeBridgeTest, HandlersOnOtherThreadsMayQueueWhileTheMainThreadPolls) {
  // A native method that answers later, from its own thread, as real platform callbacks do.
  NativeBridge::RegisterClass("Async",
                              {{"load", [](const NativeBridge::Args& args) { return std::string(args.at(0)); }}});
  constexpr int kPerThread = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t) {
    // The thread number is captured by value, because the loop changes t while the thread is
    // running.
    threads.emplace_back([t] {
      for (int i = 0; i < kPerThread; ++i) {
        std::string sequence = NativeBridge::Call("Async", "load", {std::to_string(i)});
        NativeBridge::QueueMessage("thread" + std::to_string(t), "OnLoaded", sequence);
      }
    });
  }
  // The vector has no lock. Reading it here relies on Poll running the delivery on the calling
  // thread, so that only the main thread touches it. Three threads with 200 messages each make
  // 600.
  while (delivered.size() < 3u * kPerThread) {
    NativeBridge::Poll();
    std::this_thread::yield();
  }
  // Destroying a std::thread that is still joinable would end the program, so all are joined
  // before the vector goes.
  for (auto& thread : threads) thread.join();
  std::map<std::string, int> next;
  for (const auto& [object, method, argument] : delivered) {
    // The map starts each object's counter at 0, so every thread's messages must read 0, 1, 2 and
    // so on. The order between threads is left open.
    EXPECT_EQ(argument, std::to_string(next[object]++)) << object;  // each thread's order is kept
  }
}

TEST_F(NativeBridgeTest, FailingDeliveryDoesNotStopTheOthers) {
  NativeBridge::SetMessageDelivery(
      [this](const std::string& object, const std::string& method, const std::string& argument) {
        if (argument == "bad") throw std::runtime_error("no such object");
        delivered.emplace_back(object, method, argument);
      });
  NativeBridge::QueueMessage("O", "M", "bad");
  NativeBridge::QueueMessage("O", "M", "good");
  testing::internal::CaptureStderr();
  // The count includes the message whose delivery threw: two were taken from the queue, though
  // only "good" was recorded.
  EXPECT_EQ(NativeBridge::Poll(), 2u);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no such object"), std::string::npos);
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(std::get<2>(delivered[0]), "good");
}

}  // namespace
}  // namespace engine
