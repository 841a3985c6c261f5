/*
 * Measures time as the difference of two tick stamps and renders it as text. Reading a running
 * watch refreshes the stop stamp; a stopped one keeps its last reading, and Start begins again
 * from zero.
 */
#include "run/stop_watch.h"

#include <charconv>
#include <chrono>

namespace korrimet {

TickSource TickSource::Steady() {
  using Clock = std::chrono::steady_clock;
  // With a numerator of 1, the period's denominator is the number of ticks per second.
  static_assert(Clock::period::num == 1, "steady_clock ticks must be a fraction of a second");
  return {Clock::period::den, [] { return std::int64_t(Clock::now().time_since_epoch().count()); }};
}

TStopWatch::TStopWatch(bool startOnCreate, FormatSettings format, TickSource clock)
    : clock_(std::move(clock)), frequency_(clock_.frequency), format_(std::move(format)) {
  if (frequency_ <= 0) frequency_ = 1000;  // a clock that names no rate counts milliseconds
  if (startOnCreate) Start();
}

void TStopWatch::Start() {
  startCount_ = TickStamp();
  running_ = true;
}

void TStopWatch::Stop() {
  stopCount_ = TickStamp();
  running_ = false;
}

std::int64_t TStopWatch::ElapsedTicks() {
  if (running_) stopCount_ = TickStamp();
  return stopCount_ - startCount_;
}

std::int64_t TStopWatch::ElapsedMilliseconds() {
  // 128 bits, so that the product cannot overflow for nanosecond ticks after 106 days.
  return static_cast<std::int64_t>(static_cast<__int128>(ElapsedTicks()) * 1000 / frequency_);
}

std::string TStopWatch::Elapsed() {
  return FormatSeconds(static_cast<double>(ElapsedMilliseconds()) / 1000, format_.decimalSeparator);
}

// Rounds twice: 123456.789 becomes 1.234568e+05 with seven significant digits, is read back as
// 123456.8 and gives "123456.80".
std::string FormatSeconds(double seconds, const std::string& decimalSeparator) {
  char buf[400];
  char* end = std::to_chars(buf, buf + sizeof buf, seconds, std::chars_format::scientific, 6).ptr;
  double rounded = seconds;
  std::from_chars(buf, end, rounded);
  end = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed, 2).ptr;
  std::string text(buf, end);
  // to_chars writes a point whatever the locale, so that is what the user's separator replaces.
  text.replace(text.find('.'), 1, decimalSeparator);
  return text;
}

}  // namespace korrimet
