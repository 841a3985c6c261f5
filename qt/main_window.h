#pragma once

// The main window, a Qt view of the window's presenter: it builds the controls, forwards
// what the user does to the presenter and shows what the presenter says has changed.
//
// The window keeps the names its users' documentation gives it: TForm1 is the main window,
// controls are named by role and kind (TestsPerBuildSpinEdt, ConfidenceRG, JvDBGrid1 the
// results grid), handlers by control and event (TestBtnClick, CopyBtnMouseUp). Tests find
// the controls by those object names.
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "qt/add_engines_dlg.h"
#include "qt/message_boxes.h"
#include "qt/qt_hand_off.h"
#include "window/window_presenter.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableView;
class QToolButton;

namespace korrimet {

class ChartWindow;
class MeasurementDialog;
class ResultsModel;

struct WindowServices {
  std::string settingsPath;
  MessageBoxes* boxes = nullptr;        // null: real dialog boxes
  std::unique_ptr<MachineFacts> facts;  // null: this machine's
};

class TForm1 : public QWidget, private WindowView {
 public:
  TForm1(TAddEnginesDlg& engines, WindowServices services);
  ~TForm1() override;

  WindowPresenter& Presenter() { return presenter_; }

  // Handlers.
  void FormShow();
  void TestBtnClick();
  void UpdateEnginesBtnClick();
  void ConfidenceRGClick(int index);
  void CopyBtnMouseUp(QPushButton* sender, bool ctrl);
  void JvDBGrid1TitleClick(int column);
  // Beyond the desktop tool: the measurement options and the charts.
  void MeasurementOptionsClick();
  void ChartClick();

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
  void PlaceGrid();

  // What the presenter says.
  void Changed(Parts parts) override;
  void Measured(Parts parts) override;
  void ShowMessage(const std::string& text, const std::string& details) override;
  bool Confirm(const std::string& text) override;
  void ShowError(const std::string& text) override;
  void PutText(const std::string& text) override;
  std::string PutPicture(const std::vector<std::string>& lines) override;
  void Close() override;
  void Show(Parts parts);
  void ShowSettings();
  void ShowButtons();
  void ShowAnova();
  void ShowProgress();
  void ShowTable();
  void ShowNotes();
  void ShowClosing();

  TAddEnginesDlg& engines_;
  std::unique_ptr<DialogMessageBoxes> dialogBoxes_;
  MessageBoxes* boxes_;

  QFrame* Panel1;
  QLineEdit* CommandLineEdt;
  QLineEdit* PerformanceTokenEdt;
  QLineEdit* SignatureTokenEdt;
  QSpinBox* TestsPerBuildSpinEdt;
  QPushButton* UpdateEnginesBtn;
  QCheckBox* WarmupCPUCb;
  QCheckBox* VerifySigCb;
  QFrame* ResultsPanel;
  QButtonGroup* confidenceButtons_;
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
  QToolButton* MoreBtn;      // the measurement options, the charts, the verdict's Markdown
  QLabel* NotesLbl;          // the verdicts and warnings of the last run, below the grid
  QAction* CopyMarkdownAct;  // "More" > "Copy verdict as Markdown"
  QAction* ContinueAct;      // "More" > "Continue the interrupted run"
  QFrame* WaitPanel;         // over the grid while the close waits for the engine
  MeasurementDialog* measurementDialog_;
  ChartWindow* chartWindow_;
  ResultsModel* model_;

  // Changes that come with every reading are shown at most this often.
  QTimer coalesce_;
  QElapsedTimer sinceShown_;
  Parts pending_ = 0;
  bool shown_ = false;
  bool updatingControls_ = false;  // the controls show the presenter; not the user's edit

  // Declared last, so destroyed first: the presenter joins the worker, whose last hand-offs
  // go through handOff_.
  QtHandOff handOff_;
  WindowPresenter presenter_;
};

}  // namespace korrimet
