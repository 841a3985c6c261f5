/*
 * Checks the stop watch and its text for seconds against a counter moved by hand, so that the
 * expected readings are exact and no test has to sleep. Each watch takes its ticks from a
 * ManualClock, and Advance moves them between the calls under test.
 */
#include "run/stop_watch.h"

#include <gtest/gtest.h>

namespace korrimet {
namespace {

// A counter of 1,000,000 ticks per second that only moves when the test says so.
struct ManualClock {
  // Shared with the source's lambda, so a watch sees every later Advance. It starts at 5, not 0,
  // so a reading that left out the start tick would be wrong.
  std::shared_ptr<std::int64_t> ticks = std::make_shared<std::int64_t>(5);
  TickSource Source() const {
    return {1000000, [t = ticks] { return *t; }};
  }
  void Advance(std::int64_t microseconds) { *ticks += microseconds; }
};

TEST(StopWatch, NeverStartedReadsZero) {
  ManualClock clock;
  TStopWatch watch(false, {}, clock.Source());
  clock.Advance(12345);
  EXPECT_EQ(watch.ElapsedTicks(), 0);
  EXPECT_EQ(watch.ElapsedMilliseconds(), 0);
  EXPECT_EQ(watch.Elapsed(), "0.00");
  EXPECT_FALSE(watch.IsRunning());
}

TEST(StopWatch, StoppedReadingIsFrozenAndRestartMeasuresAnew) {
  ManualClock clock;
  TStopWatch watch(true, {}, clock.Source());
  EXPECT_TRUE(watch.IsRunning());
  clock.Advance(1999999);
  EXPECT_EQ(watch.ElapsedMilliseconds(), 1999);  // truncated
  clock.Advance(1);
  watch.Stop();
  clock.Advance(500000);
  EXPECT_EQ(watch.ElapsedMilliseconds(), 2000);
  EXPECT_EQ(watch.ElapsedMilliseconds(), 2000);
  watch.Start();
  // 12,340,000 ticks are 12.34 seconds; the 2 seconds before Stop are not added.
  clock.Advance(12340000);
  EXPECT_EQ(watch.Elapsed(), "12.34");
}

TEST(StopWatch, ElapsedText) {
  EXPECT_EQ(FormatSeconds(0.999, "."), "1.00");
  EXPECT_EQ(FormatSeconds(59.999, "."), "60.00");
  EXPECT_EQ(FormatSeconds(12.34, ","), "12,34");
  EXPECT_EQ(FormatSeconds(123456.789, "."), "123456.80");  // seven significant digits
}

}  // namespace
}  // namespace korrimet
