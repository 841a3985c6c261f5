/*
 * Reads the JSON text of a run into a RunDocument. ReadRunDocument checks that the text parses,
 * then that the identifying keys are there, then the schema, and only then reads the fields. A
 * failure at one of these steps comes back as nullopt, with a message that starts with the file's
 * name.
 */
#include "report/run_document.h"

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "report/json_export.h"

namespace korrimet {
namespace {

using nlohmann::json;

template <typename T>
std::optional<T> Maybe(const json& value) {
  if (value.is_null()) return std::nullopt;
  return value.get<T>();
}

RunDocument::Build ReadBuild(const json& b) {
  RunDocument::Build build;
  build.no = b.at("no").get<int>();
  build.path = b.at("build").get<std::string>();
  // An absent key and a null both end as no hash: value() supplies a null for the missing key,
  // where at() would throw.
  build.sha256 = Maybe<std::string>(b.value("sha256", json()));
  build.average = b.at("average").get<double>();
  build.stdDev = b.at("std_dev").get<double>();
  build.readings = b.at("readings").get<std::vector<std::int64_t>>();
  return build;
}

}  // namespace

std::optional<std::int64_t> ParseIsoUtc(const std::string& text) {
  int y, mo, d, h, mi, s;
  char z = 0;
  // The seventh conversion takes the character after the seconds, so a text that ends without the
  // Z yields six and is refused.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &z) != 7 ||
      z != 'Z')
    return std::nullopt;
  using namespace std::chrono;
  const year_month_day date{year(y), month(static_cast<unsigned>(mo)),
                            day(static_cast<unsigned>(d))};
  if (!date.ok()) return std::nullopt;
  // For "1970-01-02T00:00:05Z" the date is one day, which divided by a second is 86400; adding 5
  // gives 86405.
  return sys_days(date).time_since_epoch() / seconds(1) + h * 3600 + mi * 60 + s;
}

std::optional<RunDocument> ReadRunDocument(const std::string& text, const std::string& file,
                                           std::string& error) {
  // With exceptions turned off, bad text gives a discarded value, which must be tested before
  // anything is read from it.
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error = file + ": not a JSON document";
    return std::nullopt;
  }
  if (!doc.is_object() || !doc.contains("schema") || !doc.contains("builds")) {
    error = file + ": not the JSON document of a korrimet-cli run";
    return std::nullopt;
  }
  try {
    if (doc["schema"].get<int>() != kRunSchema) {
      error = file + ": schema " + doc["schema"].dump() + ", not " + std::to_string(kRunSchema);
      return std::nullopt;
    }
    RunDocument run;
    run.file = file;
    // A start time that does not parse becomes 0 and does not refuse the document.
    run.started = ParseIsoUtc(doc.at("started").get<std::string>()).value_or(0);
    const json& settings = doc.at("settings");
    run.command = settings.at("command").get<std::string>();
    run.perfToken = settings.at("perf_token").get<std::string>();
    run.sigToken = settings.at("sig_token").get<std::string>();
    run.os = doc.at("machine").at("os").get<std::string>();
    run.processor = doc.at("machine").at("processor").get<std::string>();
    run.governor = Maybe<std::string>(doc.at("noise").at("governor"));
    run.boost = Maybe<bool>(doc.at("noise").at("boost"));
    for (const json& b : doc.at("builds")) run.builds.push_back(ReadBuild(b));
    return run;
  } catch (const json::exception& e) {
    error = file + ": not the JSON document of a korrimet-cli run (" + e.what() + ")";
    return std::nullopt;
  }
}

}  // namespace korrimet
