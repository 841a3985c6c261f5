#include <cstring>

#include "run/process_end.h"

namespace korrimet {
namespace {

// A shell reports a command killed by signal n as the exit status 128 + n.
constexpr int kShellSignalBase = 128;
constexpr int kMaxSignal = 64;

std::string KilledBy(int signal) {
  const char* name = ::strsignal(signal);
  return "the engine was killed by signal " + std::to_string(signal) + " (" +
         (name ? name : "unknown signal") + ")";
}

}  // namespace

std::string CrashCause(const ProcessEnd& end) {
  if (end.kind == ProcessEnd::Kind::kSignalled) return KilledBy(end.code);
  if (end.kind == ProcessEnd::Kind::kExited && end.code > kShellSignalBase &&
      end.code <= kShellSignalBase + kMaxSignal)
    return KilledBy(end.code - kShellSignalBase);
  return "";
}

}  // namespace korrimet
