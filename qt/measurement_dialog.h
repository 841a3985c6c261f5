#pragma once

// The measurement options beyond the desktop tool's own: the CPUs the engines run on,
// the builds of a round side by side or in alternating order, and the precision at which a run may
// stop early.
#include <QDialog>

#include "run/run_settings.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;

namespace korrimet {

class MeasurementDialog : public QDialog {
 public:
  explicit MeasurementDialog(QWidget* parent = nullptr);

  // Shows the options of settings and, when the user confirms, writes them back.
  void Edit(RunSettings& settings);
  // Puts settings into the fields, and the fields into settings; the latter is false, with
  // the reason shown, when the CPU list is not one.
  void Show(const RunSettings& settings);
  bool Apply(RunSettings& settings);

  QLineEdit* cpus;
  QCheckBox* concurrent;
  QComboBox* order;
  QDoubleSpinBox* precision;  // 0: run every test
  QCheckBox* untilClear;
  QLabel* problem;
};

}  // namespace korrimet
