/*
 * Turns the JSON text of a run into a SavedRun in two passes over the same parsed document.
 * RunDocumentOf first gives the values shared with other readers, such as build numbers, paths and
 * averages; SavedRunOf then adds what only a whole run needs. Each build goes to the slot its
 * number names, and the settings, round count and machine follow. Values out of range are refused
 * by the field readers, the mismatches found here by DocumentError or Refuse.
 */
#include "documents/saved_run.h"

#include <limits>

#include "documents/document_reader.h"

namespace korrimet {
namespace {

constexpr std::int64_t kMaxWhole = std::numeric_limits<std::int64_t>::max();
// lowest(), not min(): for a double, min() is the smallest positive number and would shut out zero
// and negative loads.
constexpr double kAnyNumber = std::numeric_limits<double>::lowest();

// The runs of a build, tests 1, 2, ... in order, one per reading the document holds.
std::vector<EngineRun> RunsOf(const JsonField& runs, std::size_t readings) {
  // Checked before the loop, so that runs and readings pair up one to one: 4 runs beside 5
  // readings are refused.
  if (runs.Size() != readings)
    throw DocumentError(runs.Path() + ": " + std::to_string(runs.Size()) + " runs, not " +
                        std::to_string(readings) + " as its readings");
  std::vector<EngineRun> result;
  for (std::size_t i = 0; i < runs.Size(); ++i) {
    const JsonField r = runs[i];
    EngineRun run;
    const auto test = static_cast<std::int64_t>(i + 1);
    // Lower and upper bound are both i + 1, so the third run must say 3; a gap, a repeat or
    // another order is refused.
    run.test = static_cast<int>(r["test"].Whole(test, test, "this run's test number"));
    run.value = r["value"].Whole(1, kMaxWhole, "a reading");
    run.wallSeconds = r["wall_seconds"].Number(0, "a time in seconds");
    run.cpuSeconds = r["cpu_seconds"].NumberOrNull(0, "a time in seconds");
    // Other processes' load, to the kernel's tick, can come out below zero.
    run.otherLoad = r["other_load"].NumberOrNull(kAnyNumber, "a load");
    result.push_back(run);
  }
  return result;
}

// Takes the number, path, average and deviation from read, already worked out there, and the rest
// from b. Both must describe the same build.
BuildResult BuildOf(const JsonField& b, const RunDocument::Build& read) {
  BuildResult build;
  BuildRow& row = build.row;
  row.no = read.no;
  row.build = read.path;
  row.average = read.average;
  row.stdDev = read.stdDev;
  row.best = b["best"].Whole(0, kMaxWhole, "a reading");
  row.worst = b["worst"].Whole(0, kMaxWhole, "a reading");
  row.avgTimePerRun = b["avg_time_per_run"].Number(0, "a time in seconds");
  row.failedSig = b["failed_sig"].Bool();
  row.signature = b["signature"].Whole(0, kMaxWhole, "a signature");
  build.runs = RunsOf(b["runs"], read.readings.size());
  return build;
}

// Older documents lack the file's identity; null where the file could not be read.
std::optional<FileIdentity> IdentityOf(const JsonField& b, const RunDocument::Build& read) {
  // Returns before the other keys are touched, so a build without a hash needs neither modified
  // nor size_bytes.
  if (!read.sha256) return std::nullopt;
  const JsonField modified = b["modified"];
  const auto when = ParseIsoUtc(modified.Text());
  // Refuse must not return: the next line dereferences when.
  if (!when) modified.Refuse("a time (ISO 8601 UTC, as 2026-12-16T00:41:53Z)");
  return FileIdentity{*read.sha256, b["size_bytes"].Whole(0, kMaxWhole, "a size in bytes"), *when};
}

Confidence ConfidenceOf(const JsonField& field) {
  if (field.IsNull()) return Confidence::kNone;
  const Confidence confidence = ConfidenceOfPercent(field.Text());
  // Null has already returned above, so kNone here means a text that names no known level; it is
  // refused rather than read as no confidence.
  if (confidence == Confidence::kNone)
    field.Refuse("a confidence (\"99.5\", \"99\", \"95\") or null");
  return confidence;
}

RunSettings SettingsOf(const JsonField& s, const RunDocument& read,
                       const std::vector<BuildResult>& builds) {
  RunSettings settings;
  // Engine names follow the order of builds, so the caller must have filled every slot before this
  // call.
  for (const BuildResult& build : builds) settings.engines.push_back(build.row.build);
  settings.commandLine = read.command;
  settings.perfToken = read.perfToken;
  settings.sigToken = read.sigToken;
  // The range is checked on the 64-bit value, before the cast to int could cut it.
  settings.tests = static_cast<int>(
      s["tests_per_build"].Whole(RunSettings::kMinTests, RunSettings::kMaxTests, "a test count"));
  settings.warmup = s["warmup"].Bool();
  settings.verify = s["verify"].Bool();
  settings.confidence = ConfidenceOf(s["confidence"]);
  settings.concurrent = read.concurrent;
  settings.alternate = read.alternate;
  if (const JsonField cpus = s["cpus"]; !cpus.IsNull())
    for (std::size_t i = 0; i < cpus.Size(); ++i)
      settings.cpus.push_back(static_cast<int>(cpus[i].Whole(0, 1 << 20, "a CPU number")));
  settings.targetPrecisionPct = s["target_precision_pct"].NumberOrNull(0, "a precision in percent");
  // Documents written before the choice of pairs was kept compared the control's pairs.
  settings.allPairs = s.Has("all_pairs") && s["all_pairs"].Bool();
  return settings;
}

SavedRun SavedRunOf(const JsonField& doc, const RunDocument& read) {
  SavedRun saved;
  RunResult& r = saved.result;
  // In the list's order, whatever the order of the document.
  r.builds.resize(read.builds.size());
  r.identities.resize(read.builds.size());
  const JsonField builds = doc["builds"];
  for (std::size_t i = 0; i < read.builds.size(); ++i) {
    // Numbers start at 1: a build that stands first in the document with no 3 goes to slot 2. Each
    // number must lie within 1 to the build count and occur once, or a slot would stay empty.
    const auto at = static_cast<std::size_t>(read.builds[i].no - 1);
    r.builds[at] = BuildOf(builds[i], read.builds[i]);
    r.identities[at] = IdentityOf(builds[i], read.builds[i]);
  }
  r.settings = SettingsOf(doc["settings"], read, r.builds);
  r.omnibusF = doc["anova"]["f"].NumberOrNull(0, "an F value").value_or(0);
  // A document without the key counts as having an acceptable run length.
  r.runLengthOK = !doc.Has("run_length_ok") || doc["run_length_ok"].Bool();
  r.ending = doc["complete"].Bool() ? RunEnding::kComplete : RunEnding::kStopped;
  r.testSeconds = doc["elapsed_seconds"].Number(0, "a time in seconds");
  r.stoppedAtPrecision = doc["stopped_at_precision"].Bool();
  // Needs at least one build; front() on an empty list is undefined.
  const auto readings = static_cast<std::int64_t>(read.builds.front().readings.size());
  // The statistics take this many readings of every build.
  r.rounds = static_cast<int>(doc["rounds"].Whole(readings, readings, "the readings per build"));
  // Only a run that went its full course must have as many rounds as tests: 10 tests with 8 rounds
  // pass if it was stopped or reached its precision, and are refused otherwise. The ending,
  // settings and rounds must be set before this.
  if (r.Complete() && !r.stoppedAtPrecision && r.settings.tests != r.rounds)
    doc["settings"]["tests_per_build"].Refuse("the rounds of this complete run (" +
                                              std::to_string(r.rounds) + ")");
  r.started = read.started;
  const JsonField m = doc["machine"];
  saved.machine = {read.os, read.processor, m["safe_mode"].Bool(), m["in_vm"].Bool(),
                   m["hyperthreading"].BoolOrNull()};
  saved.version = doc["version"].Text();
  return saved;
}

}  // namespace

// The result is assigned only once SavedRunOf has returned whole, and is handed out only when
// ReadDocument reports success.
std::optional<SavedRun> ReadSavedRun(const std::string& text, const std::string& file,
                                     std::string& error) {
  SavedRun saved;
  const auto read = [&](const JsonField& doc) {
    saved = SavedRunOf(doc, RunDocumentOf(doc, file));
  };
  if (!ReadDocument(text, file, DocumentKind::kRun, read, error)) return std::nullopt;
  return saved;
}

}  // namespace korrimet
