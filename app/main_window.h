#pragma once

// The main window: the run's settings, the results grid, progress and elapsed time, the
// ANOVA indicator, the confidence choice and the copy buttons. It plays the part of the
// window for the worker's hand-offs.
#include <QWidget>
#include <atomic>
#include <memory>

#include "app/add_engines_dlg.h"
#include "app/message_boxes.h"
#include "app/qt_hand_off.h"
#include "app/results_model.h"
#include "report/machine_facts.h"
#include "run/extern_proc_thread.h"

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

namespace korrimet {

struct WindowServices {
  std::string settingsPath;
  MessageBoxes* boxes = nullptr;        // null: real dialog boxes
  std::unique_ptr<MachineFacts> facts;  // null: this machine's
};

class TForm1 : public QWidget, public RunView {
 public:
  TForm1(TAddEnginesDlg& engines, WindowServices services);
  ~TForm1() override;

  // Handlers.
  void FormShow();
  void TestBtnClick();
  void UpdateEnginesBtnClick();
  void ConfidenceRGClick() override;
  void CopyBtnMouseUp(QPushButton* sender, bool ctrl);
  void JvDBGrid1TitleClick(int column);
  void ThreadComplete();
  void InitANOVAPanel();
  bool AllBuildsExist() const;

  // The window members the worker's hand-offs touch.
  std::atomic<bool>& Done() override { return done_; }
  void SetTimeCaption(const std::string& caption) override;
  void SetBuildLabel(const std::string& caption) override;
  void SetBuildProgress(int position) override;
  void SetBuildProgressMax(int maximum) override;
  void SetTestsProgress(int position) override;
  void AppendRow(const BuildRow& row) override;
  void UpdateRow(std::int32_t no, const RowUpdate& values, bool verify) override;
  bool RunLengthOK() const override { return RunLengthOK_; }
  void SetRunLengthOK(bool ok) override { RunLengthOK_ = ok; }
  void SetOmnibusFValue(Extended f) override { OmnibusFValue = f; }
  void ShowMessage(const std::string& text) override;

  // Public fields of the window.
  std::unique_ptr<TExternProcThread> MyThread;
  bool ANOVA_Passed = false;
  bool CPUWarmUp = false;
  bool RunLengthOK_ = false;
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
  void SetFocusOrder();
  void LoadSettings();
  void SaveSettings();
  void PrepareRun();
  void FormClose();
  void ShowTable();
  void SetPanelColour(const QColor& colour);

  TAddEnginesDlg& engines_;
  WindowServices services_;
  std::unique_ptr<DialogMessageBoxes> dialogBoxes_;
  MessageBoxes* boxes_;
  QtHandOff handOff_;
  ResultsModel* model_;
  std::atomic<bool> done_{false};
  bool shown_ = false;
};

}  // namespace korrimet
