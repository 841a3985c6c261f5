#pragma once

// Turning an engine's captured output into the performance and signature values.
#include <cstdint>
#include <string>
#include <string_view>

namespace korrimet {

// The first run of ASCII digits at or after the 1-based position startPos of line;
// other characters before it are skipped, and the first one after it ends it. No digits
// give 0; a value above the signed 64-bit range throws RunError.
std::int64_t ExtractNumber(std::string_view line, std::size_t startPos);

struct OutputTokens {
  std::string performance;
  std::string signature;
  bool verify = false;  // the signature is required
};

struct TokensFound {
  bool performance = false;
  bool signature = false;
  // The lines of the scan that held the performance token; the reading is the earliest of
  // them, so more than one means the token does not name one figure.
  int performanceLines = 0;
};

// Scans the lines (ended by CR LF, CR or LF) from the last to the first until both tokens
// were seen; a value is written only when its token is found, and a token found on several
// of the lines scanned keeps the earliest line's value.
TokensFound ScanOutput(std::string_view output, const OutputTokens& tokens, std::int64_t& perfValue,
                       std::int64_t& sigValue);

// What a test run needs of one output: the performance value, and the signature when it is
// required.
inline bool Usable(const TokensFound& found, const OutputTokens& tokens) {
  return found.performance && (found.signature || !tokens.verify);
}

// The last count lines of output (ended by CR LF, CR or LF), without blank lines at the end,
// joined by LF: what a user needs to see why a run gave too little.
std::string LastLines(std::string_view output, int count);

// Bytes from a child process as UTF-8 text: ASCII and valid UTF-8 unchanged, NUL bytes
// dropped, every other invalid byte replaced by U+FFFD.
std::string BytesToText(std::string bytes);

}  // namespace korrimet
