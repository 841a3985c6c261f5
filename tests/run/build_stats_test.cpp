/*
 * Feeds RunReadings one reading at a time and checks what builds up in a BuildStats. Each Add
 * takes a build number, a test number, a performance and a signature, and the signature also
 * serves as the work done when the time per run is derived. Readings that cannot be computed with
 * end in a RunError.
 */
#include "run/build_stats.h"

#include <gtest/gtest.h>

#include "run/run_error.h"

namespace korrimet {
namespace {

TEST(RunReadings, FirstReadingSetsBestAndWorstAndStdDevFollowsTheReadings) {
  RunReadings readings(1, 3, false);
  BuildStats s;
  readings.Add(s, 1, 1, 100, 1000);
  EXPECT_EQ(s.best, 100);
  EXPECT_EQ(s.worst, 100);
  EXPECT_EQ(s.stdDev, 0);
  readings.Add(s, 1, 2, 90, 900);
  readings.Add(s, 1, 3, 110, 1100);
  EXPECT_EQ(s.best, 110);
  EXPECT_EQ(s.worst, 90);
  EXPECT_EQ(s.sumPerf, 300);
  // The deviations from the mean of 100 are 0, -10 and 10; their squares sum to 200, and 200 / (3
  // - 1) = 100 has the root 10.
  EXPECT_DOUBLE_EQ(static_cast<double>(s.stdDev), 10.0);
  // A run's time is its signature over its performance: 1000/100 + 900/90 + 1100/110 = 30.
  EXPECT_DOUBLE_EQ(static_cast<double>(s.sumTimePerRun), 30.0);
}

TEST(RunReadings, SignatureIsKeptWithVerificationAndAChangeIsRemembered) {
  RunReadings readings(1, 4, true);
  BuildStats s;
  // The 6 in the third reading sets the flag, and the return to 5 in the fourth must not clear it.
  const bool afterEach[] = {false, false, true, true};
  const std::int64_t sigs[] = {5, 5, 6, 5};
  for (int t = 1; t <= 4; ++t) {
    readings.Add(s, 1, t, 100, sigs[t - 1]);
    EXPECT_EQ(s.failedSig, afterEach[t - 1]) << t;
  }
  EXPECT_EQ(s.signature, 5);

  RunReadings unverified(1, 2, false);
  BuildStats u;
  unverified.Add(u, 1, 1, 100, 5);
  unverified.Add(u, 1, 2, 100, 6);
  EXPECT_EQ(u.signature, -1);
  EXPECT_FALSE(u.failedSig);
}

// The error's own text, then the run and the cause, as a failed run has them.
TEST(RunReadings, ZeroReadingIsAnErrorThatNamesTheRun) {
  RunReadings readings(2, 3, false);
  BuildStats s;
  try {
    readings.Add(s, 2, 3, 0, 50);
    FAIL();
  } catch (const RunError& e) {
    EXPECT_STREQ(e.what(),
                 "Floating point division by zero\n"
                 "build 2, test 3: the engine printed a performance of 0");
  }
  try {
    // 0/0 is an invalid operation, while 50/0 above is a division by zero.
    readings.Add(s, 1, 1, 0, 0);
    FAIL();
  } catch (const RunError& e) {
    EXPECT_STREQ(e.what(),
                 "Invalid floating point operation\n"
                 "build 1, test 1: the engine printed a performance of 0");
  }
}

TEST(RunReadings, PerformanceSumBeyond64BitsIsAnError) {
  RunReadings readings(1, 2, false);
  BuildStats s;
  readings.Add(s, 1, 1, INT64_MAX, 1);
  EXPECT_THROW(readings.Add(s, 1, 2, INT64_MAX, 1), RunError);
}

}  // namespace
}  // namespace korrimet
