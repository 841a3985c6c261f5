#pragma once

// The main window: the run's settings, the results grid, progress and elapsed time, the
// ANOVA indicator, the confidence choice and the copy buttons. It shows the worker's
// progress and keeps the finished run's snapshots for the report.
//
// The window keeps the names its users' documentation gives it: TForm1 is the main window,
// controls are named by role and kind (TestsPerBuildSpinEdt, ConfidenceRG, JvDBGrid1 the
// results grid, PerformanceCDS the table behind it), handlers by control and event
// (TestBtnClick, CopyBtnMouseUp), and public fields by role (RunsCompleted is the tests per
// build requested, BuildsTested the number of engines, ANOVA_Passed the verdict).
#include <QWidget>
#include <memory>

#include "app/add_engines_dlg.h"
#include "app/chart_window.h"
#include "app/measurement_dialog.h"
#include "app/message_boxes.h"
#include "app/qt_hand_off.h"
#include "app/results_model.h"
#include "app/results_table.h"
#include "report/machine_facts.h"
#include "run/extern_proc_thread.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableView;
class QToolButton;

namespace korrimet {

struct WindowServices {
  std::string settingsPath;
  MessageBoxes* boxes = nullptr;        // null: real dialog boxes
  std::unique_ptr<MachineFacts> facts;  // null: this machine's
};

class TForm1 : public QWidget, private RunView {
 public:
  TForm1(TAddEnginesDlg& engines, WindowServices services);
  ~TForm1() override;

  // Handlers.
  void FormShow();
  void TestBtnClick();
  void UpdateEnginesBtnClick();
  void ConfidenceRGClick();
  void CopyBtnMouseUp(QPushButton* sender, bool ctrl);
  void JvDBGrid1TitleClick(int column);
  void ThreadComplete();
  void InitANOVAPanel();
  bool AllBuildsExist() const;
  // Beyond the desktop tool: the measurement options, and the notes on the last run.
  void MeasurementOptionsClick();
  void ChartClick();

  // Public fields of the window.
  std::unique_ptr<TExternProcThread> MyThread;
  bool Done = false;  // no run is in progress
  bool ANOVA_Passed = false;
  bool CPUWarmUp = false;
  bool RunLengthOK = false;
  std::string CommandLineUsed;
  int BuildsTested = 0;
  int RunsCompleted = 0;
  FormatSettings AFormatSettings;
  Extended OmnibusFValue = 0;
  ResultsTable PerformanceCDS;

  // Controls.
  QFrame* Panel1;
  QLineEdit* CommandLineEdt;
  QLineEdit* PerformanceTokenEdt;
  QLineEdit* SignatureTokenEdt;
  QSpinBox* TestsPerBuildSpinEdt;
  QPushButton* UpdateEnginesBtn;
  QCheckBox* WarmupCPUCb;
  QCheckBox* VerifySigCb;
  QFrame* ResultsPanel;
  QGroupBox* ConfidenceRG;
  QButtonGroup* confidenceButtons;
  QPushButton* CopyTextBtn;
  QPushButton* CopyImageBtn;
  QTableView* JvDBGrid1 = nullptr;
  QPushButton* TestBtn;
  QProgressBar* TestsPB;
  QProgressBar* BuildPB;
  QLabel* TestsLbl;
  QLabel* BuildLbl;
  QLabel* TimeLbl;
  QFrame* ANOVAPanel;
  QLabel* ANOVACaption;
  QLabel* ANOVALbl;
  QLabel* PassFailLbl;
  QToolButton* MoreBtn;      // the measurement options, and what else the window offers
  QLabel* NotesLbl;          // the verdicts and warnings of the last run, over the grid
  QAction* CopyMarkdownAct;  // "More" > "Copy verdict as Markdown"
  MeasurementDialog* measurementDialog;
  ChartWindow* chartWindow;  // the charts of the run, beside the window
  RunSettings measurement;   // its options: CPUs, side by side, target precision

  int ConfidenceIndex() const;
  void SetConfidenceIndex(int index);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateSettingsPanel();
  void CreateResultsPanel();
  void CreateGrid();
  void CreateBottomRow();
  void CreateExtras();
  void SetFocusOrder();
  void LoadSettings();
  void SaveSettings();
  void PrepareRun();
  void FormClose();
  void ShowTable();
  void SetPanelColour(const QColor& colour);
  void ShowNotes(const RunResult& result);
  void CopyMarkdownClick();
  void PlaceNotes();
  // Why the engines cannot run as the measurement options ask; empty when they can.
  std::string MeasurementProblem() const;

  // What the worker tells the window, on this thread.
  void Progress(const RunProgress& progress) override;
  void BuildMeasured(const RunResult& result, int build, int test) override;
  void ShowMessage(const std::string& text) override;
  void TestsComplete(const RunResult& result) override;
  void RunEnded(const RunResult& result) override;

  TAddEnginesDlg& engines_;
  WindowServices services_;
  std::unique_ptr<DialogMessageBoxes> dialogBoxes_;
  MessageBoxes* boxes_;
  QtHandOff handOff_;
  ResultsModel* model_;
  bool shown_ = false;
};

}  // namespace korrimet
