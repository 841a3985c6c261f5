#include "run/file_identity.h"

#include <chrono>
#include <cstdio>

namespace korrimet {

std::string IsoUtc(std::int64_t seconds) {
  using namespace std::chrono;
  const sys_seconds t{std::chrono::seconds(seconds)};
  const sys_days days = floor<std::chrono::days>(t);
  const year_month_day date{days};
  const hh_mm_ss time{t - days};
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:%02ldZ", int(date.year()),
                unsigned(date.month()), unsigned(date.day()), long(time.hours().count()),
                long(time.minutes().count()), long(time.seconds().count()));
  return text;
}

}  // namespace korrimet
