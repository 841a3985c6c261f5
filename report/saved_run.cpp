/*
 * Rebuilds a RunResult, with the machine's facts and the version, from the JSON document of a run.
 * ReadSavedRun lets ReadRunDocument refuse unsuitable text first, then parses the text again and
 * hands it to SavedRunOf. That fills the builds before the settings, because the engine list is
 * taken from the build rows. A required key that is missing, or a value of the wrong type, throws
 * a json exception, which ReadSavedRun turns into an error text.
 */
#include "report/saved_run.h"

#include <nlohmann/json.hpp>

#include "report/run_document.h"

namespace korrimet {
namespace {

using nlohmann::json;

template <typename T>
std::optional<T> Maybe(const json& value) {
  if (value.is_null()) return std::nullopt;
  return value.get<T>();
}

// The row's statistics are taken as written and not recomputed from the runs, so the two agree
// only as far as the document does.
BuildResult BuildOf(const json& b) {
  BuildResult build;
  BuildRow& row = build.row;
  row.no = b.at("no").get<int>();
  row.build = b.at("build").get<std::string>();
  row.average = b.at("average").get<double>();
  row.best = b.at("best").get<std::int64_t>();
  row.worst = b.at("worst").get<std::int64_t>();
  row.stdDev = b.at("std_dev").get<double>();
  row.avgTimePerRun = b.at("avg_time_per_run").get<double>();
  row.failedSig = b.at("failed_sig").get<bool>();
  row.signature = b.at("signature").get<std::int64_t>();
  for (const json& r : b.at("runs")) {
    EngineRun run;
    run.test = r.at("test").get<int>();
    run.value = r.at("value").get<std::int64_t>();
    run.wallSeconds = r.at("wall_seconds").get<double>();
    run.cpuSeconds = Maybe<double>(r.at("cpu_seconds"));
    run.otherLoad = Maybe<double>(r.at("other_load"));
    build.runs.push_back(run);
  }
  return build;
}

RunSettings SettingsOf(const json& s, const std::vector<BuildResult>& builds) {
  RunSettings settings;
  // This gives engines one entry per build, in the document's order. ProductsOf and ReportRunOf
  // take their build count from engines, so it has to match the rows.
  for (const BuildResult& build : builds) settings.engines.push_back(build.row.build);
  settings.commandLine = s.at("command").get<std::string>();
  settings.perfToken = s.at("perf_token").get<std::string>();
  settings.sigToken = s.at("sig_token").get<std::string>();
  settings.tests = s.at("tests_per_build").get<int>();
  settings.warmup = s.at("warmup").get<bool>();
  settings.verify = s.at("verify").get<bool>();
  const json& confidence = s.at("confidence");
  // A null level means kNone; otherwise the level must be a string, since get<std::string>()
  // throws on a bare number.
  settings.confidence =
      confidence.is_null() ? Confidence::kNone : ConfidenceOfPercent(confidence.get<std::string>());
  settings.concurrent = s.at("concurrent").get<bool>();
  if (const json& cpus = s.at("cpus"); !cpus.is_null())
    settings.cpus = cpus.get<std::vector<int>>();
  settings.targetPrecisionPct = Maybe<double>(s.at("target_precision_pct"));
  // Documents written before the choice of pairs was kept compared the control's pairs.
  settings.allPairs = s.value("all_pairs", false);
  return settings;
}

std::optional<FileIdentity> IdentityOf(const json& b) {
  // Without a hash there is no identity, and the size and time are not read. SavedRunOf still
  // stores the empty entry, so identities keeps the same indexes as builds.
  if (b.at("sha256").is_null()) return std::nullopt;
  return FileIdentity{b.at("sha256").get<std::string>(), b.at("size_bytes").get<std::int64_t>(),
                      ParseIsoUtc(b.at("modified").get<std::string>()).value_or(0)};
}

SavedRun SavedRunOf(const json& doc) {
  SavedRun saved;
  RunResult& r = saved.result;
  for (const json& b : doc.at("builds")) {
    r.builds.push_back(BuildOf(b));
    r.identities.push_back(IdentityOf(b));
  }
  r.settings = SettingsOf(doc.at("settings"), r.builds);
  // A null F becomes 0, which ProductsOf and ReportRunOf then pass on to EvaluateAnova.
  r.omnibusF = Maybe<double>(doc.at("anova").at("f")).value_or(0);
  r.runLengthOK = doc.value("run_length_ok", true);
  // The flag has just two states, so a run that is not complete comes back as kStopped, whatever
  // ended it.
  r.ending = doc.at("complete").get<bool>() ? RunEnding::kComplete : RunEnding::kStopped;
  r.testSeconds = doc.at("elapsed_seconds").get<double>();
  r.rounds = doc.at("rounds").get<int>();
  r.stoppedAtPrecision = doc.at("stopped_at_precision").get<bool>();
  r.started = ParseIsoUtc(doc.at("started").get<std::string>()).value_or(0);
  const json& m = doc.at("machine");
  saved.machine = {m.at("os").get<std::string>(), m.at("processor").get<std::string>(),
                   m.at("safe_mode").get<bool>(), m.at("in_vm").get<bool>(),
                   Maybe<bool>(m.at("hyperthreading"))};
  saved.version = doc.at("version").get<std::string>();
  return saved;
}

}  // namespace

std::optional<SavedRun> ReadSavedRun(const std::string& text, const std::string& file,
                                     std::string& error) {
  // The document read here is dropped: the call serves as a check and fills error itself. After it
  // the text is known to parse, so the second parse needs no test for a discarded value.
  if (!ReadRunDocument(text, file, error)) return std::nullopt;
  try {
    return SavedRunOf(json::parse(text));
  } catch (const json::exception& e) {
    error = file + ": not the JSON document of a korrimet-cli run (" + e.what() + ")";
    return std::nullopt;
  }
}

}  // namespace korrimet
