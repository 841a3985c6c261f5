#include "qt/measurement_dialog.h"

#include <QCheckBox>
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
  alternate = new QCheckBox("Alternate the order each round", this);
  alternate->setToolTip(
      "One after another, odd rounds run in list order and even rounds in reverse, so that "
      "no build always runs first");
  form->addRow(alternate);
  precision = new QDoubleSpinBox(this);
  precision->setRange(0, 100);
  precision->setDecimals(2);
  precision->setSingleStep(0.1);
  precision->setSpecialValueText("off");
  precision->setSuffix(" %");
  form->addRow("Stop when every paired interval is within ±", precision);
  problem = new QLabel(this);
  problem->setStyleSheet("color: #ff6060;");
  form->addRow(problem);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    RunSettings check;
    if (Apply(check)) accept();
  });
}

void MeasurementDialog::Edit(RunSettings& settings) {
  Show(settings);
  if (exec() == QDialog::Accepted) Apply(settings);
}

void MeasurementDialog::Show(const RunSettings& settings) {
  const MeasurementFields fields = FieldsOf(settings);
  cpus->setText(QString::fromStdString(fields.cpus));
  concurrent->setChecked(fields.concurrent);
  alternate->setChecked(fields.alternate);
  precision->setValue(settings.targetPrecisionPct.value_or(0));
  problem->clear();
}

bool MeasurementDialog::Apply(RunSettings& settings) {
  const MeasurementFields fields{cpus->text().toStdString(), concurrent->isChecked(),
                                 alternate->isChecked(),
                                 QString::number(precision->value()).toStdString()};
  RunSettings edited = settings;
  if (const auto reason = ApplyFields(fields, edited)) {
    problem->setText(QString::fromStdString(*reason));
    return false;
  }
  settings = edited;
  return true;
}

}  // namespace korrimet
