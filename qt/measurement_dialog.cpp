/*
 * Lets the user edit the measurement options of a run in a modal dialog and writes them back only
 * when they are confirmed and accepted. Edit fills the fields through Show, runs the dialog and
 * applies the fields if it was accepted. The OK button first tries the same Apply on scratch
 * settings, so a refused entry keeps the dialog open with the reason shown.
 */
#include "qt/measurement_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "window/measurement_options.h"

namespace korrimet {

MeasurementDialog::MeasurementDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("MeasurementDialog");
  setWindowTitle("Measurement Options");
  auto* form = new QFormLayout(this);
  cpus = new QLineEdit(this);
  cpus->setPlaceholderText("any, or e.g. 2 or 2,3 or 0-3");
  cpus->setMinimumWidth(180);
  form->addRow("Run the engines on CPUs:", cpus);
  concurrent = new QCheckBox("Run the builds of a round side by side, one CPU each", this);
  form->addRow(concurrent);
  order = new QComboBox(this);
  order->addItems({"Balanced", "As listed"});
  order->setToolTip(
      "Balanced: over a cycle of rounds every build runs equally often in every place and "
      "after every other build, so that no build wins by its place. As listed: every round in "
      "list order, where a place's own speed reads as a difference between the builds");
  form->addRow("Order of the builds in each round:", order);
  precision = new QDoubleSpinBox(this);
  precision->setRange(0, 100);
  precision->setDecimals(2);
  precision->setSingleStep(0.1);
  // Qt shows this text in place of the number at the minimum of the range, so 0 reads as "off".
  precision->setSpecialValueText("off");
  precision->setSuffix(" %");
  form->addRow("Stop when every paired interval is within ±", precision);
  untilClear = new QCheckBox("Stop when the verdicts are clear", this);
  untilClear->setToolTip(
      "Stop at the first round where every verdict is decided: faster, slower, or no "
      "difference larger than 0.5%; each verdict stays valid however early that is");
  form->addRow(untilClear);
  problem = new QLabel(this);
  problem->setStyleSheet("color: #ff6060;");
  form->addRow(problem);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    // A trial run on default settings, used just to learn whether the fields are acceptable. The
    // caller's settings are written by Edit once exec has returned.
    RunSettings check;
    if (Apply(check)) accept();
  });
}

void MeasurementDialog::Edit(RunSettings& settings) {
  Show(settings);
  // After a cancel, Escape included, settings stay untouched.
  if (exec() == QDialog::Accepted) Apply(settings);
}

void MeasurementDialog::Show(const RunSettings& settings) {
  const MeasurementFields fields = FieldsOf(settings);
  cpus->setText(QString::fromStdString(fields.cpus));
  concurrent->setChecked(fields.concurrent);
  // The index follows the order of addItems: 0 is "Balanced", 1 is "As listed". Apply compares
  // with the same 1, so the three places must change together.
  order->setCurrentIndex(fields.listOrder ? 1 : 0);
  // Taken from settings because the spin box needs a number; an unset target becomes 0 and shows
  // as "off".
  precision->setValue(settings.targetPrecisionPct.value_or(0));
  untilClear->setChecked(fields.untilClear);
  // The dialog object is reused, so a reason left from an earlier opening is removed.
  problem->clear();
}

bool MeasurementDialog::Apply(RunSettings& settings) {
  // The values are matched to the fields by position, so their order must follow the struct. The
  // precision travels as text: 0.5 becomes "0.5" and off becomes "0".
  const MeasurementFields fields{
      cpus->text().toStdString(), concurrent->isChecked(), order->currentIndex() == 1,
      QString::number(precision->value()).toStdString(), untilClear->isChecked()};
  // Worked on as a copy, so a refusal leaves the caller's settings whole, whatever ApplyFields had
  // already changed. Starting from settings also keeps the options this dialog does not show.
  RunSettings edited = settings;
  if (const auto reason = ApplyFields(fields, edited)) {
    problem->setText(QString::fromStdString(*reason));
    return false;
  }
  settings = edited;
  return true;
}

}  // namespace korrimet
