#include <cstdint>
#include <cstdio>
#include <utility>

#include "run/process_end.h"

namespace korrimet {
namespace {

// A program that a fault ends exits with the fault's status code, and cmd.exe passes it
// on; error codes have the two top bits set.
constexpr std::uint32_t kErrorStatus = 0xC0000000u;

constexpr std::pair<std::uint32_t, const char*> kStatusNames[] = {
    {0xC0000005u, "access violation"},
    {0xC000001Du, "illegal instruction"},
    {0xC000007Bu, "not a program for this Windows"},
    {0xC0000094u, "integer division by zero"},
    {0xC00000FDu, "stack overflow"},
    {0xC0000135u, "a DLL it needs was not found"},
    {0xC000013Au, "ended by Ctrl+C"},
    {0xC0000374u, "heap corruption"},
    {0xC0000409u, "stack buffer overrun or fast fail"},
};

}  // namespace

std::string CrashCause(const ProcessEnd& end) {
  const auto status = static_cast<std::uint32_t>(end.code);
  if (end.kind != ProcessEnd::Kind::kExited || status < kErrorStatus) return "";
  char hex[11];
  std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(status));
  std::string cause = std::string("the engine ended with exception ") + hex;
  for (const auto& [code, name] : kStatusNames)
    if (code == status) cause += std::string(" (") + name + ")";
  return cause;
}

}  // namespace korrimet
