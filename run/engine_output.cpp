/*
 * Turns the bytes a command wrote into valid UTF-8 text, picks the performance and signature
 * numbers out of such text, and cuts out its last lines. ScanOutput walks the lines from the end
 * and tries both tokens on each through Match, which has ExtractNumber read the digits after a
 * token. The functions share no state, and a number too large for 64 bits leaves the scan as a
 * RunError.
 */
#include "run/engine_output.h"

#include <charconv>
#include <vector>

#include "run/run_error.h"

namespace korrimet {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Tries one token on the line; on a match reads the number after it.
bool Match(std::string_view line, const std::string& token, std::int64_t& value) {
  // An empty token would be found at position 0 of every line, so it has to count as no match.
  if (token.empty()) return false;
  const auto p = line.find(token);
  if (p == std::string_view::npos) return false;
  // ExtractNumber counts positions from 1: token "nps" in "nps 120" has p = 0, so it gets 4 and
  // starts at index 3, right after the token. A token with no digits after it still matches, with
  // value 0.
  value = ExtractNumber(line, p + 1 + token.size());
  return true;
}

// ASCII other than NUL, compared as a byte: char is unsigned on some systems (arm64), where
// every byte would count as above zero.
bool IsAsciiText(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte > 0 && byte < 0x80;
}

// Length of the valid UTF-8 sequence at s[i], or 0 when the byte there starts none.
std::size_t Utf8SequenceLength(const std::string& s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  std::size_t len;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    if (c == 0xE0) lo = 0xA0;  // overlong
    if (c == 0xED) hi = 0x9F;  // surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    if (c == 0xF0) lo = 0x90;  // overlong
    if (c == 0xF4) hi = 0x8F;  // beyond U+10FFFF
  } else {
    return 0;
  }
  // The length test comes first, so a sequence cut off by the end of the text is never read past
  // it.
  if (i + len > s.size() || byte(i + 1) < lo || byte(i + 1) > hi) return 0;
  for (std::size_t k = 2; k < len; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  return len;
}

}  // namespace

// Skips everything up to the first digit, a minus sign too, and stops at the next non-digit:
// "-1,234" gives 1.
std::int64_t ExtractNumber(std::string_view line, std::size_t startPos) {
  std::size_t i = startPos == 0 ? 0 : startPos - 1;
  while (i < line.size() && !IsDigit(line[i])) ++i;
  const std::size_t first = i;
  while (i < line.size() && IsDigit(line[i])) ++i;
  if (first == i) return 0;
  const std::string_view digits = line.substr(first, i - first);
  std::int64_t value = 0;
  if (std::from_chars(digits.data(), digits.data() + digits.size(), value).ec != std::errc())
    throw RunError("'" + std::string(digits) + "' is not a valid integer value");
  return value;
}

TokensFound ScanOutput(std::string_view output, const OutputTokens& tokens, std::int64_t& perfValue,
                       std::int64_t& sigValue) {
  int perfLines = 0;
  bool sigFound = false;
  std::size_t end = output.size();
  while (true) {
    // At end 0, end - 1 would wrap round and search the whole output again.
    const std::size_t brk =
        end == 0 ? std::string_view::npos : output.find_last_of("\r\n", end - 1);
    const std::size_t start = brk == std::string_view::npos ? 0 : brk + 1;
    const std::string_view line = output.substr(start, end - start);
    // Each match overwrites perfValue, so the topmost matching line reached before the scan stops
    // supplies it.
    if (Match(line, tokens.performance, perfValue)) ++perfLines;
    // Match stands before the || so that it runs, and updates sigValue, even once a signature was
    // found.
    sigFound = Match(line, tokens.signature, sigValue) || sigFound;
    if ((perfLines > 0 && sigFound) || brk == std::string_view::npos) break;
    const bool crlf = output[brk] == '\n' && brk > 0 && output[brk - 1] == '\r';
    end = crlf ? brk - 1 : brk;
  }
  return {perfLines > 0, sigFound, perfLines};
}

std::string LastLines(std::string_view output, int count) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start <= output.size();) {
    const std::size_t brk = output.find_first_of("\r\n", start);
    const std::size_t end = brk == std::string_view::npos ? output.size() : brk;
    lines.push_back(output.substr(start, end - start));
    if (brk == std::string_view::npos) break;
    start = brk + (output.compare(brk, 2, "\r\n") == 0 ? 2 : 1);
  }
  // Blank lines at the end do not use up count: "a\nb\n\n" with count 1 gives "b".
  while (!lines.empty() && lines.back().find_first_not_of(" \t") == std::string_view::npos)
    lines.pop_back();
  std::string text;
  const std::size_t first =
      lines.size() > static_cast<std::size_t>(count) ? lines.size() - count : 0;
  for (std::size_t i = first; i < lines.size(); ++i)
    text.append(lines[i]).append(i + 1 < lines.size() ? "\n" : "");
  return text;
}

std::string BytesToText(std::string bytes) {
  std::size_t i = 0;
  while (i < bytes.size() && IsAsciiText(bytes[i])) ++i;  // plain ASCII needs no copy
  if (i == bytes.size()) return bytes;
  std::string text(bytes, 0, i);
  text.reserve(bytes.size());
  while (i < bytes.size()) {
    if (IsAsciiText(bytes[i])) {
      text += bytes[i++];
    } else if (bytes[i] == 0) {
      ++i;
    } else if (std::size_t len = Utf8SequenceLength(bytes, i)) {
      text.append(bytes, i, len);
      i += len;
    } else {
      // One U+FFFD per bad byte: E2 82 followed by "A" becomes two of them and "A".
      text += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return text;
}

}  // namespace korrimet
