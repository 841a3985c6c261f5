/*
 * Builds one JSON document from a run's record and the machine's facts, then prints it with an
 * indent of two. Small helpers each turn one part into a JSON value, and RunJson puts these
 * together. Numbers that may be missing or not finite go through Number or an explicit test, so
 * that they come out as null.
 */
#include "report/json_export.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace korrimet {
namespace {

using nlohmann::json;

// JSON has no infinity or NaN. The test follows the conversion, so a value too large for a double
// also becomes null.
json Number(Extended value) {
  const double d = static_cast<double>(value);
  return std::isfinite(d) ? json(d) : json(nullptr);
}

// Every index other than 0 and 1 is named "95".
const char* ConfidenceName(int index) {
  switch (index) {
    case 0:
      return "99.5";
    case 1:
      return "99";
    default:
      return "95";
  }
}

json Machine(const MachineFacts& facts) {
  // Asked once and kept, so that both entries that depend on it agree.
  const bool inVm = facts.IsRunningInVM();
  return {{"os", facts.GetOSDescription()},
          {"processor", facts.GetProcessorName()},
          {"safe_mode", facts.IsSafeMode()},
          {"in_vm", inVm},
          {"hyperthreading", inVm ? json(nullptr) : json(facts.HyperThreadingEnabled())}};
}

// The readings stand beside the figures, in the order they are given.
json Build(const BuildRow& row, const std::vector<std::int64_t>& readings) {
  return {{"no", row.no},
          {"build", row.build},
          {"average", row.average},
          {"best", row.best},
          {"worst", row.worst},
          {"std_dev", row.stdDev},
          {"avg_time_per_run", row.avgTimePerRun},
          {"failed_sig", row.failedSig},
          {"signature", row.signature},
          {"readings", readings}};
}

json Pair(const PairLine& p) {
  // Without defined statistics the test's results are null, the two verdicts included, so a reader
  // can tell "not tested" from false. The interval and the speedup have presence tests of their
  // own.
  const bool t = p.stats.defined;
  return {{"faster", p.faster},
          {"slower", p.slower},
          {"faster_nps", Number(p.fasterNPS)},
          {"slower_nps", Number(p.slowerNPS)},
          {"speedup_pct", p.speedupPct ? Number(*p.speedupPct) : json(nullptr)},
          {"speedup_ci_low_pct", p.speedupCI ? Number(p.speedupCI->lowPct) : json(nullptr)},
          {"speedup_ci_high_pct", p.speedupCI ? Number(p.speedupCI->highPct) : json(nullptr)},
          {"sp", Number(p.stats.Sp)},
          {"welch_df", t ? json(p.stats.WelchDf) : json(nullptr)},
          {"diff_std_err", Number(p.stats.DiffStdErr)},
          {"welch_t", t ? Number(p.stats.WelchT) : json(nullptr)},
          {"t_crit", t ? Number(p.stats.TCrit) : json(nullptr)},
          {"conf_ok", t ? json(p.stats.ConfOk) : json(nullptr)},
          {"result_valid", t ? json(p.resultValid) : json(nullptr)}};
}

}  // namespace

std::string RunJson(const RunRecord& run, const MachineFacts& facts) {
  // An explicit array, so that a run without rows gives [] and not null.
  json builds = json::array();
  for (std::size_t i = 0; i < run.rows.size(); ++i) {
    const auto& row = *run.rows[i];
    // Readings are found by the build's number, which counts from 1, and not by the row's
    // position: the row numbered 3 takes readings[2] wherever it stands. A build without readings
    // gets an empty list.
    const std::size_t b = static_cast<std::size_t>(row.no - 1);
    builds.push_back(
        Build(row, b < run.readings.size() ? run.readings[b] : std::vector<std::int64_t>{}));
  }
  json pairs = json::array();
  for (const auto& p : run.pairs) pairs.push_back(Pair(p));
  const json doc = {
      {"version", run.version},
      {"machine", Machine(facts)},
      {"settings",
       {{"command", run.command},
        {"tests_per_build", run.testsPerBuild},
        {"perf_token", run.perfToken},
        {"sig_token", run.sigToken},
        {"warmup", run.warmup},
        {"verify", run.verify},
        {"confidence", ConfidenceName(run.confidenceIndex)},
        {"alpha", Number(ValueLookup(run.confidenceIndex))}}},
      {"complete", run.complete},
      {"elapsed_seconds", run.elapsedSeconds},
      {"anova",
       {{"f", Number(run.omnibusF)},
        {"f_critical", run.verdict.fCritical ? Number(*run.verdict.fCritical) : json(nullptr)},
        {"passed", run.verdict.passed}}},
      {"builds", builds},
      {"pairs", pairs}};
  // Replacement keeps a document valid whatever bytes an engine path holds.
  return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace korrimet
