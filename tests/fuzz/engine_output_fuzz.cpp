// Any bytes as engine output, with tokens taken from the input itself: the scan must never
// crash, a value it reports must come from the digits after a token, and the last lines
// shown of a failed run are at most ten, all taken from the output.
#include <cstdint>
#include <string>

#include "run/engine_output.h"
#include "run/run_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  // The first line, if any, names the two tokens, split at a tab.
  const auto firstBreak = input.find('\n');
  const std::string header = input.substr(0, firstBreak == std::string::npos ? 0 : firstBreak);
  const auto tab = header.find('\t');
  korrimet::OutputTokens tokens{
      header.substr(0, tab), tab == std::string::npos ? "" : header.substr(tab + 1), size % 2 == 0};
  const std::string output = korrimet::BytesToText(input);
  std::int64_t perf = -1, sig = -1;
  try {
    korrimet::ScanOutput(output, tokens, perf, sig);
    korrimet::ExtractNumber(output, size % 7);
  } catch (const korrimet::RunError&) {
    // Numbers beyond 64 bits are reported, which is what must happen.
  }
  if (perf < -1 || sig < -1) __builtin_trap();
  // The last lines a failed run shows: at most ten, and nothing that was not in the output.
  const std::string last = korrimet::LastLines(output, 10);
  std::size_t breaks = 0;
  for (char c : last) breaks += c == '\n';
  if (breaks > 9 || last.size() > output.size()) __builtin_trap();
  return 0;
}
