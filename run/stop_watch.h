#pragma once

// Elapsed time for the time label and the warm-up cap. Ticks come from a monotonic
// clock; the reading is rendered as seconds with two decimals in the user's format.
#include <cstdint>
#include <functional>
#include <string>

#include "text/format_settings.h"

namespace korrimet {

// A monotonic counter and its rate. The default is std::chrono::steady_clock; tests
// substitute a counter of their own.
struct TickSource {
  std::int64_t frequency;  // ticks per second
  std::function<std::int64_t()> now;

  static TickSource Steady();
};

class TStopWatch {
 public:
  explicit TStopWatch(bool startOnCreate, FormatSettings format = FormatSettings::FromEnvironment(),
                      TickSource clock = TickSource::Steady());

  void Start();
  void Stop();

  bool IsRunning() const { return running_; }
  // Reading a running stopwatch moves its stop stamp, so only one thread may read it.
  std::int64_t ElapsedTicks();
  std::int64_t ElapsedMilliseconds();  // truncated toward zero
  std::string Elapsed();               // "12.34": fixed, two decimals, seven significant digits

 private:
  std::int64_t TickStamp() const { return clock_.now(); }

  TickSource clock_;
  std::int64_t frequency_;  // ticks per second
  bool running_ = false;
  std::int64_t startCount_ = 0;
  std::int64_t stopCount_ = 0;
  FormatSettings format_;
};

// Fixed-point text of a value in seconds as the time label shows it: rounded to seven
// significant digits, then two decimals.
std::string FormatSeconds(double seconds, const std::string& decimalSeparator);

}  // namespace korrimet
