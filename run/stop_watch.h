#pragma once

// Elapsed time for the time label and the warm-up cap. Ticks come from a monotonic
// clock; the reading is rendered as seconds with two decimals in the user's format.
#include <cstdint>
#include <functional>
#include <string>

#include "run/format_settings.h"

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

  bool IsHighResolution() const { return fIsHighResolution; }
  bool IsRunning() const { return fIsRunning; }
  // Reading a running stopwatch moves its stop stamp, so only one thread may read it.
  std::int64_t ElapsedTicks();
  std::int64_t ElapsedMiliseconds();  // truncated toward zero
  std::string Elapsed();              // "12.34": fixed, two decimals, seven significant digits

 private:
  std::int64_t TickStamp() const { return fClock.now(); }

  TickSource fClock;
  std::int64_t fFrequency;
  bool fIsRunning = false;
  bool fIsHighResolution = true;
  std::int64_t fStartCount = 0;
  std::int64_t fStopCount = 0;
  FormatSettings MyFormat;
};

// Fixed-point text of a value in seconds as the time label shows it: rounded to seven
// significant digits, then two decimals.
std::string FormatSeconds(double seconds, const std::string& decimalSeparator);

}  // namespace korrimet
