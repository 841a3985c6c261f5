#pragma once

// A run's JSON document read back, for the comparisons across runs: against a baseline,
// and of one comparison on several machines. Only what those need is read.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korrimet {

struct RunDocument {
  std::string file;          // where it was read from
  std::int64_t started = 0;  // seconds since 1970-01-01 UTC
  std::string command, perfToken, sigToken;
  bool concurrent = false, alternate = false;  // how the builds changed places
  std::string os, processor;
  std::optional<std::string> governor;
  std::optional<bool> boost;
  struct Build {
    int no = 0;
    std::string path;
    std::optional<std::string> sha256;
    double average = 0, stdDev = 0;
    std::vector<std::int64_t> readings;
  };
  std::vector<Build> builds;
};

// Documents are refused beyond this size before they are read.
constexpr std::size_t kMaxDocumentBytes = std::size_t{64} << 20;

// The document in text, read from file; none with the reason in error when it is not
// JSON, not a run's document, or of another schema, or when a value that the comparisons
// use is missing, of the wrong type or out of range, with the path of its key:
// "m2.json: builds[1].readings[3]: 1.5e300 is not a reading (...)". All builds hold the
// same number of readings, one or more.
std::optional<RunDocument> ReadRunDocument(const std::string& text, const std::string& file,
                                           std::string& error);

// Seconds since 1970-01-01 UTC of "2026-12-15T23:59:59Z"; none for any other form.
std::optional<std::int64_t> ParseIsoUtc(const std::string& text);

}  // namespace korrimet
