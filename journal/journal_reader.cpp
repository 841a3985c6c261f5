/*
 * Turns a journal's text into a Journal by replaying its records in order. The first line must be
 * the run record, from which StartOf builds the settings; later lines go to Replay::Apply, which
 * checks them against those settings and gathers the runs per build. Finish then cuts the builds
 * to the rounds they all completed. A refused field or record throws DocumentError, which
 * ReadJournal turns into an error with its line number, so one bad record refuses the whole
 * journal; only an unended last line is dropped instead.
 */
#include "journal/journal_reader.h"

#include <algorithm>
#include <limits>

#include "documents/json_fields.h"
#include "run/round_places.h"
#include "stats/confidence.h"

namespace korrimet {
namespace {

using nlohmann::json;
constexpr int kMaxDepth = 16;
constexpr std::int64_t kMaxInt = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMinInt = std::numeric_limits<std::int64_t>::min();
// The lowest finite double, as the bound for numbers that may be negative.
constexpr double kLowest = -std::numeric_limits<double>::max();
// A span holds at most the runs of a run: 11 builds of 1000 tests.
constexpr std::size_t kMaxSpanRuns = 11000;

std::vector<std::string> Texts(const JsonField& list, std::size_t most) {
  // Checked before copying, so an overlong list costs no memory here.
  if (list.Size() > most) list.Refuse("a list of at most " + std::to_string(most));
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < list.Size(); ++i) texts.push_back(list[i].Text());
  return texts;
}

RunSettings SettingsOf(const JsonField& f) {
  RunSettings s;
  s.engines = Texts(f["engines"], RunSettings::kMaxEngines);
  // Replay::WholeRounds looks at the first build without asking whether there is one, so an empty
  // list must stop here.
  if (s.engines.empty()) f["engines"].Refuse("a list of 1 to 11 engines");
  s.commandLine = f["command"].Text();
  s.perfToken = f["perf_token"].Text();
  s.sigToken = f["sig_token"].Text();
  s.tests = static_cast<int>(
      f["tests"].Whole(RunSettings::kMinTests, RunSettings::kMaxTests, "a number of tests"));
  s.verify = f["verify"].Bool();
  s.warmup = f["warmup"].Bool();
  const JsonField cpus = f["cpus"];
  // Entries past the first 4096 are left out without an error.
  for (std::size_t i = 0; i < cpus.Size() && i < 4096; ++i)
    s.cpus.push_back(static_cast<int>(cpus[i].Whole(0, 65535, "a CPU")));
  s.concurrent = f["concurrent"].Bool();
  const std::string order = f["order"].Text();
  if (order != "list" && order != "balanced") f["order"].Refuse("\"balanced\" or \"list\"");
  s.order = order == "list" ? BuildOrder::kList : BuildOrder::kBalanced;
  s.targetPrecisionPct = f["target_precision_pct"].NumberOrNull(0, "a precision in percent");
  s.untilClear = f["until_clear"].Bool();
  s.clearMarginPct = f["clear_margin_pct"].Number(0, "a margin in percent");
  s.confidence = ConfidenceOfPercent(f["confidence"].Text());
  // kNone is the answer for a text that names no known level, so it is refused rather than taken
  // as a choice.
  if (s.confidence == Confidence::kNone) f["confidence"].Refuse("\"99.5\", \"99\" or \"95\"");
  s.allPairs = f["all_pairs"].Bool();
  return s;
}

std::optional<FileIdentity> IdentityOf(const JsonField& f) {
  // Null stands for an engine that had no identity at the start; ContinueRefusal later counts it
  // as changed.
  if (f.IsNull()) return std::nullopt;
  return FileIdentity{f["sha256"].Text(), f["size"].Whole(0, kMaxInt, "a size"),
                      f["modified"].Whole(kMinInt, kMaxInt, "a time")};
}

NoiseFacts NoiseOf(const JsonField& f) {
  NoiseFacts n;
  const JsonField governors = f["governors"];
  // Each entry is a pair, the CPU's number and then its governor.
  for (std::size_t i = 0; i < governors.Size() && i < 4096; ++i)
    n.governors.emplace_back(
        static_cast<int>(governors[i][std::size_t{0}].Whole(0, 65535, "a CPU")),
        governors[i][std::size_t{1}].Text());
  n.boost = f["boost"].BoolOrNull();
  n.smtActive = f["smt_active"].BoolOrNull();
  n.loadAverage = f["load_average"].NumberOrNull(0, "a load");
  // Keeps a count that was not known, written as null, apart from a count of 0.
  const auto whole = [&](const char* key) -> std::optional<std::int64_t> {
    if (f[key].IsNull()) return std::nullopt;
    return f[key].Whole(0, kMaxInt, "a count");
  };
  n.throttleCount = whole("throttle_events");
  n.onBattery = f["on_battery"].BoolOrNull();
  n.swapUsedBytes = whole("swap_used_bytes");
  return n;
}

RunPart PartOf(const JsonField& f, int tests) {
  // A part must begin at a round the run has, so no part can follow once all rounds are whole.
  return {static_cast<int>(f["first_round"].Whole(1, tests, "a round of the run")),
          f["started"].Whole(kMinInt, kMaxInt, "a time"),
          f["host"].Text(),
          f["boot_id"].Text(),
          f["os"].Text(),
          f["processor"].Text(),
          NoiseOf(f["noise"])};
}

JournalStart StartOf(const JsonField& f) {
  JournalStart start;
  // The schema is read before the other fields, so that a journal of another schema is refused for
  // that and not for some field it lacks or writes differently.
  const std::int64_t schema = f["schema"].Whole(kMinInt, kMaxInt, "a schema");
  if (schema != kJournalSchema)
    throw DocumentError("a journal of schema " + std::to_string(schema) +
                        "; this version reads schema " + std::to_string(kJournalSchema));
  start.version = f["version"].Text();
  start.folder = f["folder"].Text();
  start.arguments = Texts(f["arguments"], 1000);
  // Read before the identities, orders and part, which are checked against its engines and tests.
  start.settings = SettingsOf(f["settings"]);
  start.started = f["started"].Whole(kMinInt, kMaxInt, "a time");
  const JsonField ids = f["identities"];
  // ContinueRefusal and Finish pair identities and engines by position, so the counts must agree.
  if (ids.Size() != start.settings.engines.size()) ids.Refuse("one identity per engine");
  for (std::size_t i = 0; i < ids.Size(); ++i) start.identities.push_back(IdentityOf(ids[i]));
  const JsonField orders = f["orders"];
  if (orders.Size() != static_cast<std::size_t>(start.settings.tests))
    orders.Refuse("one order per round");
  for (int round = 1; round <= start.settings.tests; ++round) {
    const JsonField order = orders[static_cast<std::size_t>(round - 1)];
    std::vector<int> places;
    for (std::size_t i = 0; i < order.Size() && i < RunSettings::kMaxEngines; ++i)
      places.push_back(static_cast<int>(order[i].Whole(1, RunSettings::kMaxEngines, "a build")));
    // The recorded order is compared with the one RoundOrder works out now. Were they to differ, a
    // continued run would place its builds otherwise than the rounds already measured.
    if (places != RoundOrder(start.settings, round))
      order.Refuse("this version's order of round " + std::to_string(round));
  }
  start.part = PartOf(f["part"], start.settings.tests);
  return start;
}

// The journal's state as its records are read one after another.
class Replay {
 public:
  // The start counts as the first part, so parts is never empty. runs_ gets one empty list per
  // build, so that build b is found at b - 1.
  explicit Replay(const JournalStart& start) : settings_(start.settings) {
    journal_.start = start;
    runs_.resize(settings_.engines.size());
    journal_.result.parts.push_back(start.part);
  }

  void Apply(const JsonField& f) {
    // PruneDoneJournals knows a done journal by its last record, so nothing may follow that one.
    if (journal_.done) throw DocumentError("a record after the run was done");
    const std::string type = f["type"].Text();
    if (type == "measured") return Measured(f);
    if (type == "load") return Load(f);
    if (type == "engine") {
      // Each engine record replaces the one before; the last is what LeftEngine asks about.
      journal_.lastProcess = f["process"].Whole(0, kMaxInt, "a process id");
    } else if (type == "part") {
      Part(f);
    } else if (type == "done") {
      journal_.done = true;
    } else {
      f["type"].Refuse("a record of a run");
    }
  }

  // Moves the journal out, so it can be called only once, after the last record.
  Journal Finish() {
    RunResult& r = journal_.result;
    r.settings = settings_;
    r.started = journal_.start.started;
    r.identities = journal_.start.identities;
    r.rounds = WholeRounds();
    if (r.rounds > 0)
      for (std::size_t b = 0; b < runs_.size(); ++b) {
        // With 5, 5 and 4 runs recorded for three builds, r.rounds is 4 and the fifth runs of the
        // first two are left out, so all builds have the same rounds. testSeconds adds up only the
        // runs that are kept.
        std::vector<EngineRun> runs(runs_[b].begin(), runs_[b].begin() + r.rounds);
        for (const EngineRun& run : runs) r.testSeconds += run.wallSeconds;
        // With no whole round this is never reached, and builds stays empty.
        r.builds.push_back({{static_cast<int>(b + 1), settings_.engines[b]}, std::move(runs)});
      }
    return std::move(journal_);
  }

 private:
  // The shortest list decides, since a round is whole only when all builds have run in it.
  int WholeRounds() const {
    std::size_t rounds = runs_.front().size();
    for (const auto& runs : runs_) rounds = std::min(rounds, runs.size());
    return static_cast<int>(rounds);
  }

  // A part begins after the whole rounds: the round under way at the break runs again.
  void Part(const JsonField& f) {
    const RunPart part = PartOf(f, settings_.tests);
    // If the builds have 5, 5 and 4 runs, only a part that begins at round 5 is taken.
    if (part.firstRound != WholeRounds() + 1)
      f["first_round"].Refuse("the round after the " + std::to_string(WholeRounds()) +
                              " whole rounds");
    // Cutting the longer lists leaves the shortest as it was, so WholeRounds gives the same number
    // on each pass. Without the cut, the repeated round would fail the test number check in
    // Measured.
    for (auto& runs : runs_) runs.resize(static_cast<std::size_t>(WholeRounds()));
    journal_.result.parts.push_back(part);
  }

  void Measured(const JsonField& f) {
    const int builds = static_cast<int>(settings_.engines.size());
    const int b = static_cast<int>(f["build"].Whole(1, builds, "a build of the list"));
    // Builds are numbered from 1 in the journal and from 0 in runs_.
    std::vector<EngineRun>& runs = runs_[static_cast<std::size_t>(b - 1)];
    EngineRun run;
    run.test = static_cast<int>(f["test"].Whole(1, settings_.tests, "a test of the run"));
    // The tests of one build come without gaps or repeats: after three runs only test 4 is taken.
    // Load and Finish rely on this, finding test t at t - 1.
    if (run.test != static_cast<int>(runs.size()) + 1)
      f["test"].Refuse("test " + std::to_string(runs.size() + 1) + " of build " +
                       std::to_string(b));
    run.place = static_cast<int>(f["place"].Whole(1, builds, "a place"));
    // The place follows from the settings, the build and the round, so a record that disagrees
    // does not belong to this run.
    if (run.place != PlaceOf(settings_, b, run.test))
      f["place"].Refuse("the place of build " + std::to_string(b) + " in round " +
                        std::to_string(run.test));
    run.value = f["value"].Whole(1, kMaxInt, "a reading");
    run.signature = f["signature"].Whole(kMinInt, kMaxInt, "a signature");
    run.wallSeconds = f["wall_seconds"].Number(0, "a time");
    run.cpuSeconds = f["cpu_seconds"].NumberOrNull(0, "a time");
    run.otherLoad = f["other_load"].NumberOrNull(kLowest, "a load");
    run.stealShare = f["steal_share"].NumberOrNull(kLowest, "a share");
    // Null leaves the CPU unset, which differs from CPU 0.
    if (!f["cpu"].IsNull()) run.cpu = static_cast<int>(f["cpu"].Whole(0, 65535, "a CPU"));
    // Added last, once all fields have passed.
    runs.push_back(run);
  }

  // The load of a span comes after its runs, and only for runs of this part.
  void Load(const JsonField& f) {
    const std::optional<double> other = f["other_load"].NumberOrNull(kLowest, "a load");
    const std::optional<double> steal = f["steal_share"].NumberOrNull(kLowest, "a share");
    const JsonField held = f["runs"];
    if (held.Size() > kMaxSpanRuns) held.Refuse("at most the runs of a run");
    // Each entry is a pair of build and test. All runs of the span get the same two shares, which
    // replace what their own records said; a null clears it.
    for (std::size_t i = 0; i < held.Size(); ++i) {
      const int builds = static_cast<int>(settings_.engines.size());
      const int b = static_cast<int>(held[i][std::size_t{0}].Whole(1, builds, "a build"));
      std::vector<EngineRun>& runs = runs_[static_cast<std::size_t>(b - 1)];
      const auto test = held[i][std::size_t{1}].Whole(1, settings_.tests, "a test of the run");
      // The run must already be there to be filled in; this also keeps test - 1 within the list.
      if (static_cast<std::size_t>(test) > runs.size())
        held[i].Refuse("a run recorded before its load");
      runs[static_cast<std::size_t>(test - 1)].otherLoad = other;
      runs[static_cast<std::size_t>(test - 1)].stealShare = steal;
    }
  }

  RunSettings settings_;
  Journal journal_;
  std::vector<std::vector<EngineRun>> runs_;  // per build, as recorded
};

json Parse(const std::string& line) {
  // Checked on the raw text, before the parser builds anything from it.
  if (NestedDeeperThan(line, kMaxDepth)) throw DocumentError("nested too deeply");
  // With exceptions turned off, a malformed line comes back as a discarded value, which is turned
  // into the DocumentError that ReadJournal catches.
  json record = json::parse(line, nullptr, false);
  if (record.is_discarded()) throw DocumentError("not a JSON record");
  return record;
}

}  // namespace

std::optional<Journal> ReadJournal(const std::string& text, std::string& error) {
  // Refused before any line is copied or parsed.
  if (text.size() > kMaxJournalBytes) {
    error = "larger than a journal can be";
    return std::nullopt;
  }
  // Empty until the first line has been accepted.
  std::optional<Replay> replay;
  std::size_t at = 0;
  int line = 0;
  try {
    // A record without its line feed was cut short as it was written.
    for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
      ++line;
      const json record = Parse(text.substr(at, end - at));
      const JsonField f(record, "");
      if (line == 1) {
        if (f["type"].Text() != "run") throw DocumentError("not the start of a run's journal");
        replay.emplace(StartOf(f));
      } else {
        replay->Apply(f);
      }
    }
  } catch (const DocumentError& e) {
    std::string what = e.what();
    if (what.rfind(": ", 0) == 0) what.erase(0, 2);
    error = "line " + std::to_string(line) + ": " + what;
    return std::nullopt;
  }
  // Reached only when the text has no line feed at all, as a first line that ends either fills
  // replay or throws.
  if (!replay) {
    error = text.empty() ? "empty" : "line 1: cut short";
    return std::nullopt;
  }
  Journal journal = replay->Finish();
  journal.keptBytes = static_cast<std::int64_t>(at);
  if (at < text.size())
    journal.note =
        "line " + std::to_string(line + 1) + ": a record cut short as it was written was dropped";
  return journal;
}

}  // namespace korrimet
