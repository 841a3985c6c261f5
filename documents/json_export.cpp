/*
 * Builds the JSON text of one run from its result, the report's pair lines and the machine's
 * facts. RunJson gathers the parts from small helpers that each turn one structure into a JSON
 * value, and prints the whole at the end. A missing value is mostly written as null under its key,
 * not left out. The keys must match those that documents/run_document.cpp looks up, which also
 * compares some of them with each other.
 */
#include "documents/json_export.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "report/noise_report.h"
#include "report/resumed_run.h"
#include "report/verdict_text.h"
#include "run/compared_pairs.h"
#include "stats/anova.h"
#include "text/display_names.h"

namespace korrimet {
namespace {

using nlohmann::json;

// JSON has no infinity or NaN, so such a value becomes null. The test comes after the cast, so
// that it judges the double that is written and not the Extended it came from.
json Number(Extended value) {
  const double d = static_cast<double>(value);
  return std::isfinite(d) ? json(d) : json(nullptr);
}

// The test is whether a value is held, not what it is: an optional bool holding false is written
// as false, and a held 0 as 0.
template <typename T>
json Optional(const std::optional<T>& value) {
  return value ? json(*value) : json(nullptr);
}

json Machine(const MachineSnapshot& machine) {
  return {{"os", machine.os},
          {"processor", machine.processor},
          {"safe_mode", machine.safeMode},
          {"in_vm", machine.inVm},
          {"hyperthreading", Optional(machine.hyperThreading)},
          {"node", machine.node},
          {"slurm_job", Optional(machine.slurmJob)},
          {"slurm_task", Optional(machine.slurmTask)}};
}

// The machine as each part of a resumed run began; empty for a run made in one go.
json Parts(const RunResult& result) {
  // An explicit array, since a default json is null: a run made in one go must give [] here.
  json parts = json::array();
  if (!result.Resumed()) return parts;
  for (const RunPart& part : result.parts) {
    json governors = json::array();
    for (const auto& [cpu, governor] : part.noise.governors)
      governors.push_back({{"cpu", cpu}, {"governor", governor}});
    parts.push_back({{"first_round", part.firstRound},
                     {"started", IsoUtc(part.started)},
                     {"host", part.host},
                     {"boot_id", part.bootId},
                     {"os", part.os},
                     {"processor", part.processor},
                     {"load_average", Optional(part.noise.loadAverage)},
                     {"governors", governors},
                     {"boost", Optional(part.noise.boost)}});
  }
  return parts;
}

// Each run carries its value again although Build also writes the plain readings. RunsOf in
// documents/run_document.cpp refuses a document where the two differ or the tests do not count 1,
// 2, 3 and so on.
json Runs(const BuildResult& build) {
  const std::vector<int> outliers = OutlierTests(build);
  json runs = json::array();
  for (const EngineRun& run : build.runs)
    runs.push_back(
        {{"test", run.test},
         {"value", run.value},
         {"wall_seconds", run.wallSeconds},
         {"cpu_seconds", Optional(run.cpuSeconds)},
         {"other_load", Optional(run.otherLoad)},
         {"outlier", std::find(outliers.begin(), outliers.end(), run.test) != outliers.end()},
         {"place", run.place},
         {"cpu", Optional(run.cpu)}});
  return runs;
}

// The hash, size and modified time are null together when there is no identity. IdentityOf relies
// on this: it stops at a null sha256, but after a hash it requires the other two.
json Build(const BuildResult& build, const std::string& name,
           const std::vector<std::int64_t>& readings, const std::optional<FileIdentity>& identity) {
  const BuildRow& row = build.row;
  return {{"no", row.no},
          {"name", name},
          {"sha256", identity ? json(identity->sha256) : json(nullptr)},
          {"size_bytes", identity ? json(identity->size) : json(nullptr)},
          {"modified", identity ? json(IsoUtc(identity->modified)) : json(nullptr)},
          {"build", row.build},
          {"average", row.average},
          {"best", row.best},
          {"worst", row.worst},
          {"std_dev", row.stdDev},
          {"avg_time_per_run", row.avgTimePerRun},
          {"failed_sig", row.failedSig},
          {"signature", row.signature},
          {"readings", readings},
          {"runs", Runs(build)},
          {"outliers", OutlierTests(build)}};
}

// Build numbers start at 1 and names at index 0, so build 3 is named by names[2]. Both numbers
// must lie from 1 to names.size(), as the lookup is unchecked.
json VerdictJson(const PairVerdict& pv, const std::vector<std::string>& names) {
  const Verdict& v = pv.verdict;
  const PairedSpeedup& s = v.paired;
  // Any method other than kFixed is written as anytime, so a further IntervalMethod would need its
  // own word here.
  return {{"build", pv.build},
          {"against", pv.against},
          {"name", names[static_cast<std::size_t>(pv.build - 1)]},
          {"against_name", names[static_cast<std::size_t>(pv.against - 1)]},
          {"method", v.method == IntervalMethod::kFixed ? "fixed" : "anytime"},
          {"df", v.df},
          {"comparisons", pv.comparisons},
          {"level", Number(s.level)},
          {"rounds", s.rounds},
          {"speedup_pct", Number(s.speedupPct)},
          {"ci_low_pct", Number(s.lowPct)},
          {"ci_high_pct", Number(s.highPct)},
          {"outcome", OutcomeText(v.outcome)},
          {"half_width_pct", Number(v.HalfWidthPct())},
          {"target_pct", Number(v.targetPct)},
          {"rounds_for_target", Optional(v.roundsForTarget)}};
}

// The pair's speedup paired by round, of its later build over its earlier one.
json Paired(const std::optional<PairedComparison>& paired) {
  if (!paired) return nullptr;
  const PairedSpeedup& s = paired->speedup;
  return {{"rounds", s.rounds},
          {"speedup_pct", Number(s.speedupPct)},
          {"ci_low_pct", Number(s.lowPct)},
          {"ci_high_pct", Number(s.highPct)},
          {"level", Number(s.level)}};
}

json Baseline(const BaselineComparison& c) {
  json builds = json::array();
  for (const BaselineMatch& m : c.builds) {
    const auto& w = m.speedup;
    builds.push_back({{"no", m.no},
                      {"matched_by", m.matchedBy.empty() ? json(nullptr) : json(m.matchedBy)},
                      {"speedup_pct", w ? Number(w->speedupPct) : json(nullptr)},
                      {"ci_low_pct", w ? Number(w->lowPct) : json(nullptr)},
                      {"ci_high_pct", w ? Number(w->highPct) : json(nullptr)}});
  }
  return {{"name", c.name}, {"date", c.date}, {"builds", builds}, {"warnings", c.warnings}};
}

json Noise(const NoiseSummary& s) {
  return {{"governor", Optional(s.governor)},
          {"boost", Optional(s.boost)},
          {"smt_active", Optional(s.smtActive)},
          {"load_average", Optional(s.loadAverage)},
          {"throttle_events", Optional(s.throttleEvents)},
          {"on_battery", Optional(s.onBattery)},
          {"swap_used_bytes", Optional(s.swapUsedBytes)},
          {"other_cpu_load", Optional(s.otherCpuLoad)},
          {"steal_pct", Optional(s.stealPct)},
          {"warnings", s.warnings}};
}

// The t test and the speedup's interval take a two-tailed routine at alpha / 2, so they are
// two-sided at 1 - alpha / 2 (99.5 % for the "99%" choice).
json Pair(const PairLine& p, Extended twoSidedLevel,
          const std::optional<PairedComparison>& paired) {
  // Where the t test is undefined, the values that depend on it are null, so that no script takes
  // a leftover field for a result. sp and diff_std_err ignore this flag and are null only when not
  // finite.
  const bool t = p.stats.defined;
  return {{"faster", p.faster},
          {"slower", p.slower},
          {"faster_nps", Number(p.fasterNPS)},
          {"slower_nps", Number(p.slowerNPS)},
          {"speedup_pct", p.speedupPct ? Number(*p.speedupPct) : json(nullptr)},
          {"speedup_ci_low_pct", p.speedupCI ? Number(p.speedupCI->lowPct) : json(nullptr)},
          {"speedup_ci_high_pct", p.speedupCI ? Number(p.speedupCI->highPct) : json(nullptr)},
          {"speedup_ci_level", Number(twoSidedLevel)},
          {"sp", Number(p.stats.sp)},
          {"welch_df", t ? json(p.stats.welchDf) : json(nullptr)},
          {"diff_std_err", Number(p.stats.diffStdErr)},
          {"welch_t", t ? Number(p.stats.welchT) : json(nullptr)},
          {"t_crit", t ? Number(p.stats.tCrit) : json(nullptr)},
          {"conf_ok", t ? json(p.stats.confOk) : json(nullptr)},
          {"result_valid", t ? json(p.resultValid) : json(nullptr)},
          {"paired", Paired(paired)}};
}

}  // namespace

// The percent, alpha, verdicts and paired intervals all follow the confidence argument;
// settings.confidence is not consulted here, so the two may differ.
std::string RunJson(const RunResult& result, Confidence confidence,
                    const std::vector<PairLine>& pairs, const MachineSnapshot& machine,
                    const std::string& version, const BaselineComparison* baseline) {
  const RunSettings& settings = result.settings;
  const AnovaVerdict verdict = EvaluateAnova(static_cast<int>(settings.engines.size()),
                                             result.TestsPerBuild(), result.omnibusF, confidence);
  // Guards the dereference of verdict.fCritical below and makes f, f_critical and passed null
  // together. A run that is not complete gets no F, however many tests it has. ReadResult turns
  // the null into 0.
  const bool hasF = result.Complete() &&
                    HasOmnibusF(static_cast<int>(settings.engines.size()), result.TestsPerBuild());
  const std::vector<std::string> names = DisplayNames(settings.engines);
  json builds = json::array();
  for (const BuildResult& build : result.builds)
    builds.push_back(Build(build, names[static_cast<std::size_t>(build.row.no - 1)],
                           result.Readings(build.row.no), result.Identity(build.row.no)));
  json verdicts = json::array();
  for (const PairVerdict& v : Verdicts(result, confidence, settings.allPairs))
    verdicts.push_back(VerdictJson(v, names));
  const ConfidenceLevel& level = LevelOf(confidence);
  // An alpha of 0.05 gives 1 - 0.025 = 0.975. The level is written as a fraction, unlike the
  // confidence, which is a percent as text.
  const Extended twoSidedLevel = 1 - level.alpha / 2;
  json pairLines = json::array();
  for (const auto& p : pairs) {
    // A pair line names the faster build first, but the paired comparison is of the later build
    // over the earlier. For faster 1 and slower 3 it gives the speedup of 3 over 1, so its sign
    // can be opposite to the line's own speedup_pct.
    const BuildPair pair{std::min(p.faster, p.slower), std::max(p.faster, p.slower)};
    pairLines.push_back(Pair(p, twoSidedLevel, PairedOf(result, pair, confidence)));
  }
  // The order of the keys here does not reach the text, as nlohmann::json sorts an object's keys.
  // The order of the builds is written twice, as the word order and the flag alternate; SettingsOf
  // takes order first and falls back on alternate. An empty list of CPUs becomes null, which the
  // reader turns back into an empty list.
  json doc = {
      {"schema", kRunSchema},
      {"started", IsoUtc(result.started)},
      {"version", version},
      {"machine", Machine(machine)},
      {"settings",
       {{"command", settings.commandLine},
        {"tests_per_build", settings.tests},
        {"perf_token", settings.perfToken},
        {"sig_token", settings.sigToken},
        {"warmup", settings.warmup},
        {"verify", settings.verify},
        {"confidence", level.percent.empty() ? json(nullptr) : json(std::string(level.percent))},
        {"alpha", Number(level.alpha)},
        {"t_test_two_sided_level", Number(twoSidedLevel)},
        {"cpus", settings.cpus.empty() ? json(nullptr) : json(settings.cpus)},
        {"concurrent", settings.concurrent},
        {"order", settings.order == BuildOrder::kList ? "list" : "balanced"},
        {"alternate", settings.order == BuildOrder::kBalanced},
        {"until_clear", settings.untilClear},
        {"clear_margin_pct", settings.clearMarginPct},
        {"target_precision_pct", Optional(settings.targetPrecisionPct)},
        {"all_pairs", settings.allPairs}}},
      {"stopped_at_precision", result.stoppedAtPrecision},
      {"stopped_clear", result.stoppedClear},
      {"rounds", result.rounds},
      {"resumed_at", ResumedRounds(result)},
      {"parts", Parts(result)},
      {"noise", Noise(SummarizeNoise(result, FormatSettings{}))},
      {"complete", result.Complete()},
      {"elapsed_seconds", result.testSeconds},
      {"run_length_ok", result.runLengthOK},
      {"anova",
       {{"f", hasF ? Number(result.omnibusF) : json(nullptr)},
        {"f_critical", hasF ? Number(*verdict.fCritical) : json(nullptr)},
        {"passed", hasF ? json(verdict.passed) : json(nullptr)}}},
      {"builds", builds},
      {"pairs", pairLines},
      {"verdicts", verdicts}};
  // Added afterwards so that the key is absent, not null, when no comparison was made.
  // ReadRunDocument does not look at it.
  if (baseline) doc["baseline"] = Baseline(*baseline);
  // Replacement keeps a document valid whatever bytes an engine path holds.
  return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace korrimet
