/*
 * Turns the text of a saved run back into a RunDocument. ReadRunDocument hands ReadDocument a
 * callback, which goes through DocumentOf to ReadResult and MachineOf; values are read through
 * JsonField, and the first one refused throws a DocumentError that ends the reading. ReadResult
 * works in a fixed order, since the settings, places and rounds draw on the builds read before
 * them. Several facts that are stored twice are compared, and a number of keys that older
 * documents lack get a default.
 */
#include "documents/run_document.h"

#include <algorithm>
#include <limits>

#include "documents/document_reader.h"
#include "documents/json_export.h"
#include "run/build_stats.h"

namespace korrimet {
namespace {

constexpr std::int64_t kMaxWhole = std::numeric_limits<std::int64_t>::max();
// lowest() is the most negative double; min() would be the smallest positive one and would refuse
// loads of zero or less.
constexpr double kAnyNumber = std::numeric_limits<double>::lowest();
constexpr const char* kTimeForm = "a time (ISO 8601 UTC, as 2026-12-16T00:41:53Z)";

bool IsSha256(const std::string& text) {
  // The parameter is unsigned char because isxdigit is undefined for a negative char, which bytes
  // outside ASCII can be. Both letter cases pass.
  return text.size() == 64 &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); });
}

std::int64_t TimeOf(const JsonField& field) {
  const auto when = ParseIsoUtc(field.Text());
  if (!when) field.Refuse(kTimeForm);
  return *when;
}

// The runs of a build, tests 1, 2, ... in order, each the reading that readings holds for
// it: the two copies of a reading must agree, or the document was edited.
std::vector<EngineRun> RunsOf(const JsonField& b, bool placed) {
  const JsonField readings = b["readings"];
  const JsonField runs = b["runs"];
  // Refused here so that FiguresOf never gets an empty list and RoundsOf never sees a build
  // without runs.
  if (readings.Size() == 0) throw DocumentError(readings.Path() + ": no readings");
  if (runs.Size() != readings.Size())
    throw DocumentError(runs.Path() + ": " + std::to_string(runs.Size()) + " runs, not " +
                        std::to_string(readings.Size()) + " as its readings");
  std::vector<EngineRun> result;
  for (std::size_t i = 0; i < runs.Size(); ++i) {
    const JsonField r = runs[i];
    EngineRun run;
    const auto test = static_cast<std::int64_t>(i + 1);
    // Low and high are equal, so only one number passes: the run at index 2 must say test 3.
    // PlaceAsSchema1 can therefore use the test number as the round.
    run.test = static_cast<int>(r["test"].Whole(test, test, "this run's test number"));
    run.value = readings[i].Whole(1, kMaxWhole, "a reading");
    // For a run's value of 1200 beside a reading of 1250 the message ends "1200 is not
    // builds[0].readings[2] (1250)", which names both places.
    if (r["value"].Whole(1, kMaxWhole, "a reading") != run.value)
      r["value"].Refuse(readings[i].Path() + " (" + std::to_string(run.value) + ")");
    run.wallSeconds = r["wall_seconds"].Number(0, "a time in seconds");
    run.cpuSeconds = r["cpu_seconds"].NumberOrNull(0, "a time in seconds");
    // Other processes' load, to the kernel's tick, can come out below zero.
    run.otherLoad = r["other_load"].NumberOrNull(kAnyNumber, "a load");
    if (placed) {
      run.place = static_cast<int>(r["place"].Whole(1, RunSettings::kMaxEngines, "a place"));
      if (!r["cpu"].IsNull())
        run.cpu = static_cast<int>(r["cpu"].Whole(0, 1 << 20, "a CPU number"));
    }
    result.push_back(run);
  }
  return result;
}

// The figures of the results table come from the readings, not from their copies.
BuildResult BuildOf(const JsonField& b, int builds, bool placed) {
  BuildResult build;
  BuildRow& row = build.row;
  row.no = static_cast<int>(b["no"].Whole(1, builds, "a build number"));
  row.build = b["build"].Text();
  build.runs = RunsOf(b, placed);
  std::vector<std::int64_t> readings;
  for (const EngineRun& run : build.runs) readings.push_back(run.value);
  const ReadingFigures figures = FiguresOf(readings);
  row.average = static_cast<double>(figures.average);
  row.stdDev = static_cast<double>(figures.stdDev);
  row.best = figures.best;
  row.worst = figures.worst;
  row.avgTimePerRun = b["avg_time_per_run"].Number(0, "a time in seconds");
  row.failedSig = b["failed_sig"].Bool();
  row.signature = b["signature"].Whole(0, kMaxWhole, "a signature");
  return build;
}

// Older documents lack the file's identity; null where the file could not be read.
std::optional<FileIdentity> IdentityOf(const JsonField& b) {
  if (!b.Has("sha256")) return std::nullopt;
  const auto sha256 = b["sha256"].TextOrNull();
  if (!sha256) return std::nullopt;
  if (!IsSha256(*sha256)) b["sha256"].Refuse("a SHA-256 (64 hexadecimal digits) or null");
  // Once a hash is there, the size and time are required: a null in either is refused and does not
  // mean an unknown identity.
  return FileIdentity{*sha256, b["size_bytes"].Whole(0, kMaxWhole, "a size in bytes"),
                      TimeOf(b["modified"])};
}

// Builds go to their places in the list by number, whatever their order in the document.
void ReadBuilds(const JsonField& builds, bool placed, RunResult& r) {
  const std::size_t count = builds.Size();
  if (count == 0) throw DocumentError("builds: no builds");
  if (count > static_cast<std::size_t>(RunSettings::kMaxEngines))
    throw DocumentError("builds: " + std::to_string(count) + " builds, more than " +
                        std::to_string(RunSettings::kMaxEngines));
  r.builds.resize(count);
  r.identities.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    BuildResult build = BuildOf(builds[i], static_cast<int>(count), placed);
    const auto at = static_cast<std::size_t>(build.row.no - 1);
    // A number of 0 marks a place not filled yet. As the numbers lie from 1 to count and none may
    // come twice, the builds fill every place: of three builds numbered 2, 3 and 2, the last finds
    // its place taken, and the gap at 1 cannot go unnoticed.
    if (r.builds[at].row.no != 0)
      throw DocumentError(builds[i]["no"].Path() + ": " + std::to_string(build.row.no) +
                          " is the number of another build too");
    r.identities[at] = IdentityOf(builds[i]);
    r.builds[at] = std::move(build);
  }
}

Confidence ConfidenceOf(const JsonField& field) {
  // Null must be handled first: ConfidenceOfPercent also answers kNone for a text it does not
  // know, and that is refused below instead of passing for no confidence.
  if (field.IsNull()) return Confidence::kNone;
  const Confidence confidence = ConfidenceOfPercent(field.Text());
  if (confidence == Confidence::kNone)
    field.Refuse("a confidence (\"99.5\", \"99\", \"95\") or null");
  return confidence;
}

// Older documents say nothing of how the builds changed places: they never did.
bool Flag(const JsonField& settings, const char* key) {
  return settings.Has(key) && settings[key].BoolOrNull().value_or(false);
}

RunSettings SettingsOf(const JsonField& s, const std::vector<BuildResult>& builds) {
  RunSettings settings;
  // The engine list is taken from the builds, already placed by number, so engines[i] belongs to
  // build i + 1.
  for (const BuildResult& build : builds) settings.engines.push_back(build.row.build);
  settings.commandLine = s["command"].Text();
  settings.perfToken = s["perf_token"].Text();
  settings.sigToken = s["sig_token"].Text();
  settings.tests = static_cast<int>(
      s["tests_per_build"].Whole(RunSettings::kMinTests, RunSettings::kMaxTests, "a test count"));
  settings.warmup = s["warmup"].Bool();
  settings.verify = s["verify"].Bool();
  settings.confidence = ConfidenceOf(s["confidence"]);
  settings.concurrent = Flag(s, "concurrent");
  // order wins where both keys are there; alternate counts only in documents without it, and when
  // that is missing too the builds ran in list order.
  if (s.Has("order")) {
    const std::string order = s["order"].Text();
    if (order != "balanced" && order != "list") s["order"].Refuse("\"balanced\" or \"list\"");
    settings.order = order == "list" ? BuildOrder::kList : BuildOrder::kBalanced;
  } else {
    settings.order = Flag(s, "alternate") ? BuildOrder::kBalanced : BuildOrder::kList;
  }
  settings.untilClear = Flag(s, "until_clear");
  if (s.Has("clear_margin_pct"))
    settings.clearMarginPct = s["clear_margin_pct"].Number(0, "a margin in percent");
  if (const JsonField cpus = s["cpus"]; !cpus.IsNull())
    for (std::size_t i = 0; i < cpus.Size(); ++i)
      settings.cpus.push_back(static_cast<int>(cpus[i].Whole(0, 1 << 20, "a CPU number")));
  settings.targetPrecisionPct = s["target_precision_pct"].NumberOrNull(0, "a precision in percent");
  // Documents written before the choice of pairs was kept compared the control's pairs.
  settings.allPairs = s.Has("all_pairs") && s["all_pairs"].Bool();
  return settings;
}

// The whole rounds: every build ran each of them. A run cut short may have run some builds
// once more; older documents do not say, and never were cut short.
int RoundsOf(const JsonField& doc, const RunResult& r) {
  std::size_t fewest = r.builds.front().runs.size(), most = fewest;
  for (const BuildResult& build : r.builds) {
    fewest = std::min(fewest, build.runs.size());
    most = std::max(most, build.runs.size());
  }
  const auto whole = static_cast<std::int64_t>(fewest);
  // A stored count is only checked, as its range is the single number found from the builds.
  const int rounds = doc.Has("rounds")
                         ? static_cast<int>(doc["rounds"].Whole(whole, whole, "the whole rounds"))
                         : static_cast<int>(whole);
  // With 5, 5 and 4 readings there are 4 whole rounds. A stopped run may have one reading more
  // than that, so it passes; a complete run may have none beyond, so build 1 is refused. Six
  // readings in a build would be refused in both.
  for (std::size_t i = 0; i < r.builds.size(); ++i)
    if (r.builds[i].runs.size() > fewest + (r.Complete() ? 0 : 1))
      throw DocumentError("builds: build " + std::to_string(i + 1) + " has " +
                          std::to_string(r.builds[i].runs.size()) + " readings, beyond the " +
                          std::to_string(rounds) + " whole rounds" +
                          (r.Complete() ? " of this complete run" : " and the one cut short"));
  return rounds;
}

// Documents of schema 1 do not say where each run stood; their orders did: every round in
// list order, odd rounds in list order and even ones reversed (alternating), or side by side
// each build one CPU further every round.
void PlaceAsSchema1(const JsonField& settings, RunResult& r) {
  const int builds = static_cast<int>(r.builds.size());
  const bool alternate = Flag(settings, "alternate");
  for (int b = 1; b <= builds; ++b)
    for (EngineRun& run : r.builds[static_cast<std::size_t>(b - 1)].runs) {
      // The test number stands for the round. Of three builds side by side, build 3 is at place (2
      // + 0) % 3 + 1 = 3 in round 1 and at (2 + 1) % 3 + 1 = 1 in round 2. Alternating, build 1 is
      // at place 1 in odd rounds and at 3 - 1 + 1 = 3 in even ones.
      if (r.settings.concurrent)
        run.place = (b - 1 + run.test - 1) % builds + 1;
      else
        run.place = alternate && run.test % 2 == 0 ? builds - b + 1 : b;
    }
}

void ReadResult(const JsonField& doc, RunResult& r) {
  r.started = TimeOf(doc["started"]);
  const bool placed = doc["schema"].Whole(kOldestSchema, kRunSchema, "a schema") >= 2;
  ReadBuilds(doc["builds"], placed, r);
  // Takes the engines from the builds just read; PlaceAsSchema1 in turn needs the concurrent flag
  // set here.
  r.settings = SettingsOf(doc["settings"], r.builds);
  if (!placed) PlaceAsSchema1(doc["settings"], r);
  // A null F becomes 0, so a 0 in omnibusF can also mean that there was none.
  r.omnibusF = doc["anova"]["f"].NumberOrNull(0, "an F value").value_or(0);
  r.runLengthOK = !doc.Has("run_length_ok") || doc["run_length_ok"].Bool();
  // Must come before RoundsOf, which asks r.Complete() to decide whether a build may have an extra
  // reading.
  r.ending = doc["complete"].Bool() ? RunEnding::kComplete : RunEnding::kStopped;
  r.testSeconds = doc["elapsed_seconds"].Number(0, "a time in seconds");
  r.stoppedAtPrecision = doc["stopped_at_precision"].Bool();
  r.stoppedClear = doc.Has("stopped_clear") && doc["stopped_clear"].Bool();
  r.rounds = RoundsOf(doc, r);
  if (r.Complete() && !r.stoppedAtPrecision && r.settings.tests != r.rounds)
    doc["settings"]["tests_per_build"].Refuse("the rounds of this complete run (" +
                                              std::to_string(r.rounds) + ")");
}

// Older documents do not say where the run ran.
MachineSnapshot MachineOf(const JsonField& m) {
  MachineSnapshot machine;
  machine.os = m["os"].Text();
  machine.processor = m["processor"].Text();
  machine.safeMode = m["safe_mode"].Bool();
  machine.inVm = m["in_vm"].Bool();
  machine.hyperThreading = m["hyperthreading"].BoolOrNull();
  if (m.Has("node")) machine.node = m["node"].Text();
  // An absent key and a null give the same empty value, so older documents and those without a
  // Slurm number read alike.
  const auto id = [&](const char* key) -> std::optional<std::int64_t> {
    if (!m.Has(key) || m[key].IsNull()) return std::nullopt;
    return m[key].Whole(0, kMaxWhole, "a Slurm number");
  };
  machine.slurmJob = id("slurm_job");
  machine.slurmTask = id("slurm_task");
  return machine;
}

RunDocument DocumentOf(const JsonField& doc, const std::string& file) {
  RunDocument read;
  read.file = file;
  ReadResult(doc, read.result);
  read.machine = MachineOf(doc["machine"]);
  read.version = doc["version"].Text();
  // Kept as they were written, because the result comes back without the noise facts that RunJson
  // summarized.
  read.governor = doc["noise"]["governor"].TextOrNull();
  read.boost = doc["noise"]["boost"].BoolOrNull();
  return read;
}

}  // namespace

std::optional<RunDocument> ReadRunDocument(const std::string& text, const std::string& file,
                                           std::string& error) {
  RunDocument read;
  // read is assigned only once DocumentOf has returned, so a value refused halfway leaves it
  // empty, and the error path does not return it.
  const auto reader = [&](const JsonField& doc) { read = DocumentOf(doc, file); };
  if (!ReadDocument(text, file, DocumentKind::kRun, reader, error)) return std::nullopt;
  return read;
}

}  // namespace korrimet
