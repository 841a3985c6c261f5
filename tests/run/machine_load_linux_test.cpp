// Spans of engine runs over the machine's own /proc/stat, as Linux keeps it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "run/machine_load.h"
#include "support/temp_dir.h"

namespace korrimet {
namespace {

// A /proc/stat of a machine that has been busy for busy seconds, in ticks of 10 ms.
void WriteStat(const test::TempDir& dir, int busySeconds) {
  std::ofstream(dir.File("proc/stat"))
      << "cpu  " << busySeconds * 100 << " 0 0 100000 0 0 0 0 0 0\n";
}

// Short runs share a span until it has lasted long enough; its load is given to each of
// them, over the span's length, with the engines' time of all of them taken out.
TEST(MachineLoad, ShortRunsShareASpanUntilItIsLongEnough) {
  test::TempDir dir;
  std::filesystem::create_directory(dir.File("proc"));
  WriteStat(dir, 10);
  LoadSpan span{SystemFiles(dir.Path())};
  SpanLoad load;
  EXPECT_TRUE(span.End(load).empty());  // no run: nothing to end
  span.Begin();
  EXPECT_FALSE(span.Due());
  span.Add({1, 0}, 0.02);
  span.Add({2, 0}, 0.03);
  EXPECT_FALSE(span.Due());
  const auto begun = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(LoadSpan::kMinSeconds));
  EXPECT_TRUE(span.Due());
  WriteStat(dir, 12);
  const std::vector<LoadSpan::Run> runs = span.End(load);
  const double lasted =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1].build, 2);
  ASSERT_TRUE(load.otherCpus);
  // 2 s busy, 0.05 s of it the engines', the tool's own a little; over a bit more than 0.1 s.
  EXPECT_LT(*load.otherCpus, 1.95 / LoadSpan::kMinSeconds);
  EXPECT_GT(*load.otherCpus, 1.9 / lasted);
  EXPECT_FALSE(span.Due());  // the next span has begun, empty
}

}  // namespace
}  // namespace korrimet
