#pragma once

// Everything the main window shows and decides, without a toolkit: the settings in its
// controls and the engine list, the run and its worker, the finished run's result, the
// results grid's rows and order, the ANOVA indicator, which buttons are enabled, the
// progress and time texts, the notes line, and stopping and closing. A window is a thin view
// of it: it forwards the user's actions here and shows what Changed names.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "machine/machine_facts.h"
#include "run/extern_proc_thread.h"
#include "run/run_view.h"
#include "stats/confidence.h"
#include "text/format_settings.h"
#include "window/notes_line.h"
#include "window/progress_display.h"
#include "window/results_grid.h"
#include "window/window_journal.h"

namespace korrimet {

// Parts of the window that a change concerns; a view shows them anew from the presenter.
enum Part : unsigned {
  kSettingsPart = 1u << 0,  // the edits, the spin edit, the check boxes, the confidence
  kButtonsPart = 1u << 1,   // enabled states and the start button's caption
  kAnovaPart = 1u << 2,
  kProgressPart = 1u << 3,  // the two bars and their captions, the time text
  kTablePart = 1u << 4,     // rows, cells, marks, bold title, current row
  kNotesPart = 1u << 5,
  kClosingPart = 1u << 6,  // the wait for the running engine at close
  kResultPart = 1u << 7,   // the run's readings, for the charts
};
using Parts = unsigned;

// What the presenter asks of the window it drives.
class WindowView {
 public:
  virtual ~WindowView() = default;
  // Show these parts anew, at once.
  virtual void Changed(Parts parts) = 0;
  // The run moved on: these parts change with every reading and may be gathered and shown
  // a little later, so that a fast run is not slowed by its own display.
  virtual void Measured(Parts parts) = 0;
  // A plain box with the application title and OK; waits until it is closed. Details, when
  // given, stand behind the box's button for them.
  virtual void ShowMessage(const std::string& text, const std::string& details = {}) = 0;
  // Caption "Confirm", Yes and No, No the default; true for Yes.
  virtual bool Confirm(const std::string& text) = 0;
  // The standard error box with the error's own text.
  virtual void ShowError(const std::string& text) = 0;
  // Replaces the clipboard's content with the text.
  virtual void PutText(const std::string& text) = 0;
  // Draws the report picture of lines, puts it on the clipboard and returns it as the bytes
  // of a JPEG file.
  virtual std::string PutPicture(const std::vector<std::string>& lines) = 0;
  // The wait at close is over: close the window (its close asks CloseRequested again).
  virtual void Close() = 0;
};

enum class AnovaLook { kNeutral, kPassed, kFailed };

struct ButtonStates {
  bool begin = true;  // "Begin Tests", or its stop while a run goes on
  bool updateEngines = true;
  bool copyMarkdown = false;  // "Copy verdict as Markdown", once a run has ended
  bool copyText = false;
  bool copyImage = false;
};

struct PresenterServices {
  std::string settingsPath;
  std::unique_ptr<MachineFacts> facts;  // null: this machine's
  std::string version;                  // of the running program
  // The time a run takes so far, for the estimate of the whole; null: the steady clock.
  std::function<std::chrono::steady_clock::time_point()> now;
  std::string journalFolder;  // where runs keep their journals; empty: the default folder
};

class WindowPresenter : private RunView {
 public:
  static constexpr const char* kBeginCaption = "Begin Tests";
  static constexpr const char* kStopCaption = "Stop";
  static constexpr const char* kStopNowCaption = "Stop Now";
  static constexpr const char* kWaitingText = "Waiting for the running engine to finish\u2026";

  WindowPresenter(WindowView& view, HandOff& handOff, PresenterServices services);
  // A run still going is stopped and waited for, before anything it reports to is gone.
  ~WindowPresenter() override;

  // The window is first shown: the user's number format, the settings file.
  void Start();
  // Once the window can be seen: asks whether to continue the newest run of this host that
  // was interrupted, if there is one.
  void OfferInterrupted();

  // The user's actions.
  void SetCommandLine(const std::string& text);
  void SetPerformanceToken(const std::string& text);
  void SetSignatureToken(const std::string& text);
  void SetTestsPerBuild(int tests);
  void SetWarmup(bool on);
  void SetVerify(bool on);
  void SetMeasurement(const RunSettings& options);  // the CPUs, side by side, the precision
  void SetEngines(const std::vector<std::string>& engines);
  void ChooseConfidence(int index);  // 0 "99.5%", 1 "99%", 2 "95%", -1 none
  // "Begin Tests"; during a run the first click stops it as closing would, a second one
  // ends the running engine and all it started.
  void BeginOrStop();
  void Copy(bool picture, bool allPairs);
  void CopyVerdictMarkdown();
  void TitleClick(int column);
  void SelectRow(int position);
  // The window is asked to close: true when it may. During a run it stops the run, shows
  // the wait message, and closes the window once the engine has finished.
  bool CloseRequested();
  void EndEngineNow();  // the button shown while the close waits
  // "Continue the interrupted run": the newest unfinished run of this host goes on with its
  // own settings where it stopped.
  void ContinueInterrupted();
  bool CanContinueInterrupted() const { return journal_.HasInterrupted() && !running_; }

  // What the window shows.
  const RunSettings& Settings() const { return controls_; }
  int ConfidenceIndex() const { return confidence_; }
  const std::vector<std::string>& Engines() const { return controls_.engines; }
  const FormatSettings& Format() const { return format_; }
  std::string Caption() const;
  const ButtonStates& Buttons() const { return buttons_; }
  std::string BeginCaption() const;
  AnovaLook Anova() const { return anova_; }
  const BarState& TestsBar() const { return progress_.TestsBar(); }
  const BarState& BuildBar() const { return progress_.BuildBar(); }
  const std::string& TimeText() const { return progress_.TimeText(); }
  const NotesLine& Notes() const { return notes_; }
  bool Waiting() const { return waiting_ && running_; }  // kWaitingText and its button
  int RowCount() const { return grid_.RowCount(); }
  const BuildRow& Row(int position) const { return grid_.Row(position); }
  // False: a chosen engine that has not run yet.
  bool Measured(int position) const { return grid_.Measured(position); }
  const RowMarks& Marks(int position) const { return grid_.Marks(position); }
  int BoldColumn() const { return grid_.Order().BoldColumn(); }
  int CurrentRow() const { return grid_.CurrentRow(); }  // -1: none
  const TableOrder& Order() const { return grid_.Order(); }
  // The run as it stands: its readings so far while it goes on, its whole result once it
  // has ended.
  const RunResult& Result() const { return run_; }
  bool Running() const { return running_; }
  bool Finished() const { return !running_ && run_.ending != RunEnding::kRunning; }

 private:
  std::string EngineProblem() const;
  std::string MeasurementProblem() const;
  std::string RunProblem() const;
  void PrepareRun(RunSettings settings);
  void ThreadComplete();
  void Judge();
  void ResetAnova();
  void SaveSettings();
  void Tell(Parts parts) { view_.Changed(parts); }

  // What the worker tells the window.
  void Progress(const RunProgress& progress) override;
  void BuildMeasured(const RunResult& result, int build, int test) override;
  void ShowMessage(const std::string& text, const std::string& details) override;
  void RunEnded(const RunResult& result) override;

  WindowView& view_;
  HandOff& handOff_;
  PresenterServices services_;
  WindowJournal journal_;
  FormatSettings format_;
  RunSettings controls_;  // what the controls and the measurement options hold
  int confidence_ = 1;

  // The latest run: its settings snapshot, rows and readings; the verdict and the reports
  // are of it once it is complete.
  RunResult run_;
  bool running_ = false;
  bool stopping_ = false;
  bool closing_ = false;
  bool waiting_ = false;  // the close's message was shown; the run's end closes the window
  bool closed_ = false;

  ResultsGrid grid_{run_.builds};  // after run_, whose builds it orders
  ButtonStates buttons_;
  AnovaLook anova_ = AnovaLook::kNeutral;
  ProgressDisplay progress_;
  NotesLine notes_;

  // Last: it reports to the members above, so it goes first.
  std::unique_ptr<TExternProcThread> worker_;
};

}  // namespace korrimet
