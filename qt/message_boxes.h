#pragma once

// The window's modal boxes go through this seam, so that tests can answer them without a
// modal loop.
#include <QString>

class QWidget;

namespace korrimet {

// The caption of the plain and the error boxes: the product and a credit. Qt would append
// an application display name to every window title, so the program sets none.
inline const QString kApplicationTitle = "Korrimet by the Korrimet team";

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // A plain box: the application title as caption and an OK button; details, when given,
  // behind the box's "Show Details..." button.
  virtual void Show(const QString& text, const QString& details = {}) = 0;
  // Caption "Confirm", Yes and No, No the default; true for Yes.
  virtual bool Confirm(const QString& text) = 0;
  // The standard error box with the error's own text.
  virtual void ShowError(const QString& text) = 0;
};

class DialogMessageBoxes : public MessageBoxes {
 public:
  explicit DialogMessageBoxes(QWidget* parent) : parent_(parent) {}
  void Show(const QString& text, const QString& details = {}) override;
  bool Confirm(const QString& text) override;
  void ShowError(const QString& text) override;

 private:
  QWidget* parent_;
};

}  // namespace korrimet
