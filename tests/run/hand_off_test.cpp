#include "run/hand_off.h"

#include <gtest/gtest.h>

#include <thread>

#include "support/hand_off_queue.h"

namespace korrimet {
namespace {

using test::HandOffQueue;

TEST(HandOff, WaitingAndQueuedRunInTheOrderIssued) {
  HandOffQueue queue;
  auto stop = std::make_shared<StopSignal>();
  std::vector<int> order;
  bool done = false;
  std::thread worker([&] {
    queue.Queue([&] { order.push_back(1); });
    EXPECT_TRUE(queue.Synchronize([&] { order.push_back(2); }, stop));
    queue.Queue([&] { order.push_back(3); });
    queue.Queue([&] { done = true; });
  });
  queue.RunUntil([&] { return done; });
  worker.join();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(HandOff, ErrorInWaitingHandOffIsRaisedInTheWorker) {
  HandOffQueue queue;
  auto stop = std::make_shared<StopSignal>();
  bool done = false;
  std::thread worker([&] {
    EXPECT_THROW(queue.Synchronize([] { throw std::runtime_error("boom"); }, stop),
                 std::runtime_error);
    queue.Queue([&] { done = true; });
  });
  queue.RunUntil([&] { return done; });
  worker.join();
}

// The headless runner's view runs on the worker's thread: at once, in order, its errors
// raised in the worker, and nothing once a stop was asked for.
TEST(HandOff, InlineHandOffRunsEachCallAtOnceOnTheCallingThread) {
  InlineHandOff inline_;
  auto stop = std::make_shared<StopSignal>();
  std::vector<int> order;
  inline_.Queue([&] { order.push_back(1); });
  EXPECT_TRUE(inline_.Synchronize(
      [&] {
        order.push_back(2);
        EXPECT_EQ(order.size(), 2u);
      },
      stop));
  order.push_back(3);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_THROW(inline_.Synchronize([] { throw std::runtime_error("boom"); }, stop),
               std::runtime_error);
  stop->Request();
  EXPECT_FALSE(inline_.Synchronize([&] { order.push_back(4); }, stop));
  EXPECT_EQ(order.size(), 3u);
}

// The interface thread is busy closing and carries out no hand-offs: a stop request must
// free a worker that waits for one, and the dropped function must never run.
TEST(HandOff, StopRequestEndsTheWaitOfAnUntakenHandOff) {
  HandOffQueue queue;
  auto stop = std::make_shared<StopSignal>();
  bool ran = false;
  bool result = true;
  std::thread worker([&] { result = queue.Synchronize([&] { ran = true; }, stop); });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  stop->Request();
  worker.join();
  EXPECT_FALSE(result);
  queue.RunPending();
  EXPECT_FALSE(ran);
  EXPECT_FALSE(queue.Synchronize([&] { ran = true; }, stop));  // no waiting after a stop
}

}  // namespace
}  // namespace korrimet
