#include "window/window_presenter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "files/file_output.h"
#include "report/csv_export.h"
#include "report/noise_report.h"
#include "report/speedup_report.h"
#include "report/verdict_markdown.h"
#include "report/verdict_text.h"
#include "run/cpu_set.h"
#include "stats/anova.h"
#include "window/settings_file.h"

namespace korrimet {
namespace {

const char* kNoWarmupQuestion =
    "You have disabled CPU warmup.  If TurboBoost or equivalent is\r\n"
    "not also disabled, the early stages of the testing will be\r\n"
    "SIGNIFICANTLY impacted.  Do you want to run without a CPU warmup?";

const char* kCloseWaitMessage =
    "The tool will close once the current bench run completes.  Please wait...\r\n\n"
    "If you forcibly close (terminate Korrimet in Task Manager), the engine\r\n"
    "will remain running and will also need termination in Task Manager.";

constexpr double kWarmupCapSeconds = 60;
constexpr int kWarmupRuns = 8;  // about as many as the warm-up makes below six builds

const RowMarks kNoMarks;

// "40 secs", "12 min", "2.5 h".
std::string Duration(double seconds) {
  if (seconds < 90) return std::to_string(std::max(1L, std::lround(seconds))) + " secs";
  if (seconds < 90 * 60) return std::to_string(std::lround(seconds / 60)) + " min";
  const long tenths = std::lround(seconds / 360);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " h";
}

RowMarks MarksOf(const BuildResult& build) {
  RowMarks marks;
  std::string tests;
  for (int test : OutlierTests(build)) {
    const std::int64_t value = build.runs[static_cast<std::size_t>(test - 1)].value;
    marks.best = marks.best || value == build.row.best;
    marks.worst = marks.worst || value == build.row.worst;
    tests += (tests.empty() ? "" : ", ") + std::to_string(test);
  }
  if (!tests.empty()) marks.tip = "An outlier among the build's readings (tests " + tests + ")";
  return marks;
}

// One line of the verdicts and the warnings, with all of them in its tip.
NotesLine NotesOf(const RunResult& result, Confidence confidence, const FormatSettings& format) {
  const std::vector<VerdictLine> verdicts = VerdictLines(result, confidence, false, format);
  const std::vector<std::string> warnings = SummarizeNoise(result, format).warnings;
  NotesLine notes;
  if (verdicts.empty() && warnings.empty()) return notes;
  if (!verdicts.empty()) notes.tip = VerdictHeading(confidence, result.rounds, format) + "\n";
  for (const VerdictLine& v : verdicts) {
    notes.verdicts.push_back({v.text, v.outcome});
    notes.tip += v.text + "\n";
  }
  if (!warnings.empty())
    notes.rest = (verdicts.empty() ? "" : "  |  ") + std::to_string(warnings.size()) + " warning" +
                 (warnings.size() == 1 ? "" : "s");
  notes.rest += "  (more in the tooltip)";
  if (!warnings.empty()) notes.tip += std::string(notes.tip.empty() ? "" : "\n") + "Warnings:\n";
  for (const auto& w : warnings) notes.tip += "- " + w + "\n";
  while (!notes.tip.empty() && notes.tip.back() == '\n') notes.tip.pop_back();
  return notes;
}

}  // namespace

WindowPresenter::WindowPresenter(WindowView& view, HandOff& handOff, PresenterServices services)
    : view_(view), handOff_(handOff), services_(std::move(services)) {
  if (!services_.facts) services_.facts = SystemMachineFacts();
  if (!services_.now) services_.now = [] { return std::chrono::steady_clock::now(); };
  testsBar_ = {0, controls_.tests, "Tests Progress"};
  buildBar_ = {0, 0, "Builds Progress"};
}

WindowPresenter::~WindowPresenter() = default;

void WindowPresenter::Start() {
  format_ = FormatSettings::FromEnvironment();
  const korrimet::Settings s = LoadSettings(services_.settingsPath, [](const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
  });
  controls_ = s.run;
  confidence_ = s.confidence;
  testsBar_.maximum = controls_.tests;
  buttons_.begin = !controls_.engines.empty();
  Tell(kSettingsPart | kButtonsPart | kProgressPart);
}

std::string WindowPresenter::Caption() const {
  return "Korrimet Version -  " + services_.version;
}

void WindowPresenter::SetCommandLine(const std::string& text) {
  controls_.commandLine = text;
}

void WindowPresenter::SetPerformanceToken(const std::string& text) {
  controls_.perfToken = text;
}

void WindowPresenter::SetSignatureToken(const std::string& text) {
  controls_.sigToken = text;
}

void WindowPresenter::SetTestsPerBuild(int tests) {
  controls_.tests = std::clamp(tests, RunSettings::kMinTests, RunSettings::kMaxTests);
}

void WindowPresenter::SetWarmup(bool on) {
  controls_.warmup = on;
}

void WindowPresenter::SetVerify(bool on) {
  controls_.verify = on;
}

void WindowPresenter::SetMeasurement(const RunSettings& options) {
  controls_.cpus = options.cpus;
  controls_.concurrent = options.concurrent;
  controls_.alternate = options.alternate;
  controls_.targetPrecisionPct = options.targetPrecisionPct;
}

void WindowPresenter::SetEngines(const std::vector<std::string>& engines) {
  controls_.engines = engines;
  if (!running_ && !(run_.ending == RunEnding::kError)) buttons_.begin = !engines.empty();
  Tell(kButtonsPart);
}

void WindowPresenter::ChooseConfidence(int index) {
  confidence_ = index >= 0 && index <= 2 ? index : -1;
  // The verdict is of a finished run: during a run the choice waits for the run's end.
  if (running_) return;
  Judge();
  if (Finished()) {
    notes_ = NotesOf(run_, ConfidenceAt(confidence_), format_);
    Tell(kNotesPart);
  }
}

bool WindowPresenter::AllBuildsExist() const {
  for (const auto& engine : controls_.engines) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(engine, error)) return false;
  }
  return !controls_.engines.empty();
}

std::string WindowPresenter::MeasurementProblem() const {
  if (std::string forbidden = ForbiddenCpus(controls_.cpus); !forbidden.empty()) return forbidden;
  return TooFewCpus(controls_.cpus, controls_.concurrent,
                    static_cast<int>(controls_.engines.size()));
}

std::string WindowPresenter::BeginCaption() const {
  if (!running_) return kBeginCaption;
  return stopping_ ? kStopNowCaption : kStopCaption;
}

void WindowPresenter::BeginOrStop() {
  if (running_) {
    if (stopping_) {
      worker_->KillEngine();
    } else {
      stopping_ = true;
      worker_->RequestStop();
    }
    return Tell(kButtonsPart);
  }
  if (!controls_.warmup && !view_.Confirm(kNoWarmupQuestion)) return;
  if (!AllBuildsExist()) return view_.ShowMessage("Not all build(s) could be found.");
  if (const std::string problem = MeasurementProblem(); !problem.empty())
    return view_.ShowMessage("The engines cannot run as the measurement options ask: " + problem);
  PrepareRun();
  worker_->Start();
}

void WindowPresenter::PrepareRun() {
  RunSettings settings = controls_;
  settings.confidence = ConfidenceAt(confidence_);
  const int builds = static_cast<int>(settings.engines.size());
  // The grid lists the chosen engines at once, with empty figures until their first run.
  run_ = RunResult();
  run_.settings = settings;
  for (int b = 1; b <= builds; ++b) run_.builds.push_back({{b, settings.engines[b - 1]}, {}});
  marks_.assign(run_.builds.size(), RowMarks());
  currentNo_ = 0;
  Reorder();
  running_ = true;
  stopping_ = false;
  buttons_ = {true, false, false, false, false};
  testsBar_ = {0, settings.tests, testsBar_.caption};
  buildBar_ = {0, builds, buildBar_.caption};
  ResetAnova();
  notes_ = {};
  runStart_ = services_.now();
  Tell(kButtonsPart | kProgressPart | kTablePart | kAnovaPart | kNotesPart | kResultPart);
  // The previous worker has ended; its destructor only joins a finished thread.
  worker_ =
      std::make_unique<TExternProcThread>(RunHost{handOff_, *this, format_}, std::move(settings));
}

void WindowPresenter::Progress(const RunProgress& progress) {
  const bool warmup = progress.phase == RunPhase::kWarmup;
  buildBar_.caption = warmup ? "Warm-up " + std::to_string(std::max(progress.step, 1)) + " of " +
                                   std::to_string(progress.steps)
                             : "Builds Progress";
  buildBar_.maximum = progress.steps;
  buildBar_.value = progress.step;
  testsBar_.value = progress.testsDone;
  timeText_ = progress.elapsed;
  ShowEstimate(progress);
  view_.Measured(kProgressPart);
}

// After the first run of each build, the time the whole run will take.
void WindowPresenter::ShowEstimate(const RunProgress& progress) {
  const int builds = static_cast<int>(run_.settings.engines.size());
  if (progress.runs < builds || builds == 0) return;
  const bool warmup = progress.phase == RunPhase::kWarmup;
  const double elapsed = warmup ? std::chrono::duration<double>(services_.now() - runStart_).count()
                                : progress.seconds;
  const double perRun = elapsed / progress.runs;
  double whole = perRun * builds * run_.settings.tests;
  if (warmup) whole += std::min(kWarmupCapSeconds, perRun * std::max(kWarmupRuns, builds));
  timeText_ += " of about " + Duration(whole);
}

void WindowPresenter::BuildMeasured(const RunResult& result, int build, int test) {
  const auto b = static_cast<std::size_t>(build - 1);
  const BuildResult& measured = result.builds[b];
  BuildResult& shown = run_.builds[b];
  shown.row = measured.row;
  if (test == 1) shown.runs.clear();
  shown.runs.push_back(measured.runs.back());
  run_.runLengthOK = result.runLengthOK;
  run_.rounds = result.rounds;
  marks_[b] = MarksOf(shown);
  currentNo_ = build;
  Reorder();
  view_.Measured(kTablePart | kResultPart);
}

void WindowPresenter::ShowMessage(const std::string& text, const std::string& details) {
  view_.ShowMessage(text, details);
}

void WindowPresenter::RunEnded(const RunResult& result) {
  run_ = result;
  Reorder();
  running_ = false;
  stopping_ = false;
  notes_ = NotesOf(run_, ConfidenceAt(confidence_), format_);
  buttons_.copyMarkdown = true;
  Tell(kTablePart | kResultPart | kNotesPart | kClosingPart | kButtonsPart);
  Judge();  // at the choice made last, also during the run
  ThreadComplete();
  if (waiting_) view_.Close();
}

void WindowPresenter::ThreadComplete() {
  if (run_.ending == RunEnding::kError) {
    // On purpose, "Begin Tests" stays disabled: after an error no further run starts until
    // the tool is started again, and no file is written.
    buttons_.begin = false;
    Tell(kButtonsPart);
    return view_.ShowError(run_.message);
  }
  try {
    std::vector<BuildRow> rows;
    for (std::size_t i : order_) rows.push_back(run_.builds[i].row);
    WriteFile("BuildScores.CSV", CsvText(rows, '"', ',', format_));
  } catch (const std::exception& e) {
    view_.ShowError(e.what());
  }
  if (!order_.empty()) currentNo_ = run_.builds[order_.back()].row.no;
  buttons_.begin = !controls_.engines.empty();
  buttons_.updateEngines = true;
  Tell(kButtonsPart | kTablePart);
}

void WindowPresenter::ResetAnova() {
  anova_ = AnovaLook::kNeutral;
  buttons_.copyText = buttons_.copyImage = false;
}

void WindowPresenter::Judge() {
  ResetAnova();
  if (run_.Complete()) {
    const AnovaVerdict v =
        EvaluateAnova(static_cast<int>(run_.settings.engines.size()), run_.TestsPerBuild(),
                      run_.omnibusF, ConfidenceAt(confidence_));
    buttons_.copyText = v.copyTextEnabled;
    buttons_.copyImage = v.copyImageEnabled;
    if (v.showVerdict) anova_ = v.passed ? AnovaLook::kPassed : AnovaLook::kFailed;
  }
  Tell(kAnovaPart | kButtonsPart);
}

void WindowPresenter::Copy(bool picture, bool allPairs) {
  if (!(picture ? buttons_.copyImage : buttons_.copyText)) return;
  // The report walks the builds in number order, and the grid shows that order afterwards.
  order_by_.SortByNumber();
  Reorder();
  currentNo_ = allPairs && !order_.empty() ? run_.builds[order_.back()].row.no : 1;
  Tell(kTablePart);
  try {
    const Confidence confidence = ConfidenceAt(confidence_);
    const ReportRun report = ReportRunOf(run_, confidence, services_.version);
    const MachineSnapshot machine = TakeSnapshot(*services_.facts);
    const auto pairs = ComparePairs(report, confidence, allPairs, machine);
    const auto lines = SpeedupReportLines(report, confidence, pairs, machine, format_);
    if (!picture) return view_.PutText(JoinReportLines(lines));
    // The clipboard gets the picture first; a file that cannot be written leaves it there.
    WriteFile("Result.jpg", view_.PutPicture(lines));
  } catch (const std::exception& e) {
    view_.ShowError(e.what());
  }
}

void WindowPresenter::CopyVerdictMarkdown() {
  if (!buttons_.copyMarkdown) return;
  try {
    view_.PutText(VerdictMarkdown(run_, ConfidenceAt(confidence_), false,
                                  TakeSnapshot(*services_.facts), services_.version, format_));
  } catch (const std::exception& e) {
    view_.ShowError(e.what());
  }
}

void WindowPresenter::TitleClick(int column) {
  order_by_.TitleClick(column);
  Reorder();
  currentNo_ = order_.empty() ? 0 : run_.builds[order_.front()].row.no;
  Tell(kTablePart);
}

void WindowPresenter::SelectRow(int position) {
  if (position >= 0 && position < RowCount()) currentNo_ = Row(position).no;
}

void WindowPresenter::Reorder() {
  std::vector<const BuildRow*> rows;
  for (const BuildResult& b : run_.builds) rows.push_back(&b.row);
  order_ = order_by_.Order(rows);
  marks_.resize(run_.builds.size());
}

const BuildRow& WindowPresenter::Row(int position) const {
  return run_.builds[order_[static_cast<std::size_t>(position)]].row;
}

bool WindowPresenter::Measured(int position) const {
  return !run_.builds[order_[static_cast<std::size_t>(position)]].runs.empty();
}

const RowMarks& WindowPresenter::Marks(int position) const {
  const std::size_t b = order_[static_cast<std::size_t>(position)];
  return b < marks_.size() ? marks_[b] : kNoMarks;
}

int WindowPresenter::CurrentRow() const {
  for (int p = 0; p < RowCount(); ++p)
    if (Row(p).no == currentNo_) return p;
  return -1;
}

bool WindowPresenter::CloseRequested() {
  if (closed_) return true;
  if (running_) {
    if (closing_) return false;
    closing_ = stopping_ = true;  // the start button now ends the engine, as the wait's does
    worker_->RequestStop();
    view_.ShowMessage(kCloseWaitMessage);
    // The run may have ended while the box was open; otherwise its end closes the window.
    waiting_ = true;
    if (running_) {
      Tell(kClosingPart | kButtonsPart);
      return false;
    }
  }
  SaveSettings();
  closed_ = true;
  return true;
}

void WindowPresenter::EndEngineNow() {
  if (running_) worker_->KillEngine();
}

void WindowPresenter::SaveSettings() {
  korrimet::Settings s;
  s.run = controls_;
  s.confidence = confidence_;
  try {
    korrimet::SaveSettings(services_.settingsPath, s);
  } catch (const std::exception& e) {
    view_.ShowError(e.what());
  }
}

}  // namespace korrimet
