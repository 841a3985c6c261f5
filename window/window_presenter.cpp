#include "window/window_presenter.h"

#include <algorithm>

#include "files/file_output.h"
#include "report/csv_export.h"
#include "report/run_products.h"
#include "report/speedup_report.h"
#include "report/verdict_markdown.h"
#include "run/cpu_set.h"
#include "run/engine_command.h"
#include "run/engine_file.h"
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

}  // namespace

WindowPresenter::WindowPresenter(WindowView& view, HandOff& handOff, PresenterServices services)
    : view_(view),
      handOff_(handOff),
      services_(std::move(services)),
      journal_(services_.journalFolder) {
  if (!services_.facts) services_.facts = SystemMachineFacts();
  if (!services_.now) services_.now = [] { return std::chrono::steady_clock::now(); };
  progress_.SetTests(controls_.tests);
}

WindowPresenter::~WindowPresenter() = default;

void WindowPresenter::Start() {
  format_ = FormatSettings::FromEnvironment();
  const korrimet::Settings s = LoadSettings(services_.settingsPath);
  controls_ = s.run;
  confidence_ = s.confidence;
  progress_.SetTests(controls_.tests);
  // Only an empty list disables the button; whether the files can run is checked at the click, by
  // RunProblem.
  buttons_.begin = !controls_.engines.empty();
  Tell(kSettingsPart | kButtonsPart | kProgressPart);
}

void WindowPresenter::OfferInterrupted() {
  if (running_ || !journal_.FindInterrupted()) return;
  if (view_.Confirm(journal_.Question())) return ContinueInterrupted();
  Tell(kButtonsPart);  // "More" offers to continue it later
}

void WindowPresenter::ContinueInterrupted() {
  if (running_) return;
  std::string error;
  const std::optional<RunResult> earlier = journal_.ContinueInterrupted(error);
  if (!earlier) return view_.ShowMessage(error);
  controls_ = earlier->settings;
  confidence_ = IndexOf(controls_.confidence);
  Tell(kSettingsPart);
  PrepareRun(earlier->settings);
  worker_->Continue(*earlier);
  worker_->Start();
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

// Takes over just these five fields. The command line, tokens, tests and engines in options are
// ignored, so that they cannot overwrite what the controls hold.
void WindowPresenter::SetMeasurement(const RunSettings& options) {
  controls_.cpus = options.cpus;
  controls_.concurrent = options.concurrent;
  controls_.order = options.order;
  controls_.targetPrecisionPct = options.targetPrecisionPct;
  controls_.untilClear = options.untilClear;
}

void WindowPresenter::SetEngines(const std::vector<std::string>& engines) {
  controls_.engines = engines;
  // During a run the button is the stop and must stay enabled, even with an emptied list; after an
  // error it stays disabled whatever engines are chosen.
  if (!running_ && !(run_.ending == RunEnding::kError)) buttons_.begin = !engines.empty();
  Tell(kButtonsPart);
}

void WindowPresenter::ChooseConfidence(int index) {
  // An index outside 0 to 2 counts as no choice.
  confidence_ = index >= 0 && index <= 2 ? index : -1;
  // The verdict is of a finished run: during a run the choice waits for the run's end.
  if (running_) return;
  Judge();
  if (Finished()) {
    notes_ = NotesOf(run_, ConfidenceAt(confidence_), format_);
    Tell(kNotesPart);
  }
}

// As the runner checks them: missing files under the desktop tool's own line, then every
// other engine that cannot run, by its build and the reason.
std::string WindowPresenter::EngineProblem() const {
  // An empty list is reported like a missing file.
  bool missing = controls_.engines.empty();
  std::string reasons;  // each after a line break
  for (std::size_t i = 0; i < controls_.engines.size(); ++i) {
    const EngineFileCheck check = CheckEngineFile(controls_.engines[i]);
    if (check.problem == EngineFileProblem::kMissing) missing = true;
    if (check.problem != EngineFileProblem::kNone && check.problem != EngineFileProblem::kMissing)
      reasons += "\n" + EngineFileLine(static_cast<int>(i + 1), controls_.engines[i], check);
  }
  // Each reason begins with a line break, which parts it from the message above it. With no such
  // message the first break is cut off: "\nA\nB" becomes "A\nB".
  if (missing) return kMissingBuildsMessage + reasons;
  return reasons.empty() ? "" : reasons.substr(1);
}

std::string WindowPresenter::MeasurementProblem() const {
  std::string problem = ForbiddenCpus(controls_.cpus);
  if (problem.empty())
    problem = TooFewCpus(controls_.cpus, controls_.concurrent,
                         static_cast<int>(controls_.engines.size()));
  return problem.empty() ? "" : "The engines cannot run as the measurement options ask: " + problem;
}

// What keeps a run from starting, checked before the worker is made, so that the window
// stays as it was.
std::string WindowPresenter::RunProblem() const {
  // All three checks have run before the loop starts; their order decides which problem the user
  // sees first.
  for (const std::string& problem :
       {EngineProblem(), MeasurementProblem(), CommandLineProblem(controls_.commandLine)})
    if (!problem.empty()) return problem;
  return "";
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
  if (const std::string problem = RunProblem(); !problem.empty()) return view_.ShowMessage(problem);
  RunSettings settings = controls_;
  settings.confidence = ConfidenceAt(confidence_);
  PrepareRun(std::move(settings));
  worker_->Start();
}

void WindowPresenter::PrepareRun(RunSettings settings) {
  // The grid lists the chosen engines when the run starts, with empty figures until their
  // first run, and keeps every one of them however the run ends.
  run_ = RunResult();
  run_.settings = settings;
  run_.builds = UnrunBuilds(settings.engines);
  grid_.Restart(settings.engines);
  running_ = true;
  stopping_ = false;
  buttons_ = {true, false, false, false, false};
  ResetAnova();
  notes_ = {};
  progress_.Restart(settings, services_.now());
  Tell(kButtonsPart | kProgressPart | kTablePart | kAnovaPart | kNotesPart | kResultPart);
  RunHost host{handOff_, *this, format_};
  std::string warning;
  host.recorder = journal_.Begin(settings, services_.version, warning);
  if (!warning.empty()) view_.ShowMessage(warning);
  // The previous worker has ended; its destructor only joins a finished thread.
  worker_ = std::make_unique<TExternProcThread>(host, std::move(settings));
  worker_->Identified(journal_.Identities());
}

void WindowPresenter::Progress(const RunProgress& progress) {
  // Uses the run's own settings, since the controls may have been edited since it began.
  progress_.Show(progress, run_.settings, services_.now);
  view_.Measured(kProgressPart);
}

void WindowPresenter::BuildMeasured(const RunResult& result, int build, int /*test*/) {
  const auto b = static_cast<std::size_t>(build - 1);
  const BuildResult& measured = result.builds[b];
  BuildResult& shown = run_.builds[b];
  shown.row = measured.row;
  // A continued run's earlier rounds come with the build's first run since.
  if (shown.runs.size() + 1 == measured.runs.size())
    shown.runs.push_back(measured.runs.back());
  else
    shown.runs = measured.runs;
  run_.runLengthOK = result.runLengthOK;
  run_.rounds = result.rounds;
  grid_.BuildMeasured(build);
  view_.Measured(kTablePart | kResultPart);
}

void WindowPresenter::ShowMessage(const std::string& text, const std::string& details) {
  view_.ShowMessage(text, details);
}

void WindowPresenter::RunEnded(const RunResult& result) {
  run_ = result;
  grid_.Reorder();
  running_ = false;
  stopping_ = false;
  progress_.End();
  notes_ = NotesOf(run_, ConfidenceAt(confidence_), format_);
  buttons_.copyMarkdown = true;
  Tell(kTablePart | kResultPart | kNotesPart | kClosingPart | kButtonsPart | kProgressPart);
  Judge();  // at the choice made last, also during the run
  if (const std::string error = journal_.End(run_); !error.empty())
    view_.ShowMessage("The run's journal could not be written: " + error);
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
    // The rows go out in the order the grid shows now. A failed write is reported, and the buttons
    // are enabled all the same.
    WriteFile("BuildScores.CSV", CsvText(grid_.Rows(), '"', ',', format_));
  } catch (const std::exception& e) {
    view_.ShowError(e.what());
  }
  grid_.SelectLast();
  buttons_.begin = !controls_.engines.empty();
  buttons_.updateEngines = true;
  Tell(kButtonsPart | kTablePart);
}

// Does not tell the view; both callers do so afterwards.
void WindowPresenter::ResetAnova() {
  anova_ = AnovaLook::kNeutral;
  buttons_.copyText = buttons_.copyImage = false;
}

void WindowPresenter::Judge() {
  // Cleared first, so that an incomplete run, or one without a verdict to show, keeps nothing of
  // an earlier judgement.
  ResetAnova();
  if (run_.Complete()) {
    const RunProducts products = ProductsOf(run_, ConfidenceAt(confidence_));
    buttons_.copyText = products.report;
    buttons_.copyImage = products.Picture();
    const AnovaVerdict& v = products.anova;
    if (v.showVerdict) anova_ = v.passed ? AnovaLook::kPassed : AnovaLook::kFailed;
  }
  Tell(kAnovaPart | kButtonsPart);
}

void WindowPresenter::Copy(bool picture, bool allPairs) {
  // The button states are enforced here too, whatever the view forwards.
  if (!(picture ? buttons_.copyImage : buttons_.copyText)) return;
  // Puts the grid in the report's order. The user's own sorting is not restored afterwards, even
  // when the copy fails.
  grid_.SortByNumber(allPairs);
  Tell(kTablePart);
  try {
    const Confidence confidence = ConfidenceAt(confidence_);
    const ReportRun report = ReportRunOf(run_, confidence, services_.version);
    const MachineSnapshot machine = TakeSnapshot(*services_.facts);
    const auto pairs = ComparePairs(report, confidence, allPairs, machine);
    const auto lines = SpeedupReportLines(report, confidence, pairs, machine, format_);
    // Text ends here; only a picture is also written to a file.
    if (!picture) return view_.PutText(JoinReportLines(lines));
    // The clipboard gets the picture first; a file that cannot be written leaves it there.
    WriteFile("Result.jpg", view_.PutPicture(lines));
  } catch (const std::exception& e) {
    view_.ShowError(e.what());
  }
}

void WindowPresenter::CopyVerdictMarkdown() {
  // Enabled by the end of any run, complete or not, and unlike Copy it leaves the grid's order
  // alone.
  if (!buttons_.copyMarkdown) return;
  try {
    view_.PutText(VerdictMarkdown(run_, ConfidenceAt(confidence_), false,
                                  TakeSnapshot(*services_.facts), services_.version, format_));
  } catch (const std::exception& e) {
    view_.ShowError(e.what());
  }
}

void WindowPresenter::TitleClick(int column) {
  grid_.TitleClick(column);
  Tell(kTablePart);
}

void WindowPresenter::SelectRow(int position) {
  grid_.Select(position);
}

bool WindowPresenter::CloseRequested() {
  // A repeated request after the close was granted must not save again.
  if (closed_) return true;
  if (running_) {
    // A further request, even while the message box is still open, is refused without a second
    // box.
    if (closing_) return false;
    closing_ = stopping_ = true;  // the start button now ends the engine, as the wait's does
    worker_->RequestStop();
    view_.ShowMessage(kCloseWaitMessage);
    // The run may have ended while the box was open; otherwise its end closes the window.
    waiting_ = true;
    // If the run ended behind the box, RunEnded saw waiting_ still false and did not close the
    // window, so this call goes on to save and grant the close itself.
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
  // Qualified because the member function Settings hides the type's name here, as SaveSettings
  // hides the free function below.
  korrimet::Settings s;
  // The controls are saved, not the run's snapshot, so edits made during a run are kept.
  s.run = controls_;
  s.confidence = confidence_;
  try {
    korrimet::SaveSettings(services_.settingsPath, s);
  } catch (const std::exception& e) {
    // The error is only shown: CloseRequested goes on and lets the window close.
    view_.ShowError(e.what());
  }
}

}  // namespace korrimet
