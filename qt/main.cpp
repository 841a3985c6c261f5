// korrimet: the desktop window.
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <cstring>
#include <iostream>

#include "machine/version_info.h"
#include "qt/add_engines_dlg.h"
#include "qt/main_window.h"
#include "qt/visual_style.h"
#include "window/settings_file.h"

namespace {

// Answered before Qt starts, so that they need no display.
bool Asked(int argc, char** argv, const char* option, const char* shortOption = "") {
  // Starts at 1, since argv[0] names the program itself. The option may stand anywhere on the
  // line, and only a whole-word match counts.
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], option) == 0 || std::strcmp(argv[i], shortOption) == 0) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Worked out before Qt starts because the help text prints it; the window is later given the
  // same path.
  const std::string settings = korrimet::SettingsPath(korrimet::OwnExecutablePath());
  if (Asked(argc, argv, "--version")) {
    std::cout << "korrimet " << korrimet::GetFileVersion(korrimet::OwnExecutablePath()) << "\n";
    return 0;
  }
  if (Asked(argc, argv, "--help", "-h")) {
    std::cout << "Usage: korrimet [--help] [--version] [Qt options]\n"
                 "The Korrimet window: compares the speed of chess engine builds.\n"
                 "Settings file: "
              << settings << "\n";
    return 0;
  }
  QApplication app(argc, argv);
  app.setWindowIcon(QIcon(":/icons/korrimet.svg"));
  app.setFont(korrimet::WindowFont(8));
  // A missing style is reported but does not end the program: after the box is closed the window
  // opens without it.
  if (!korrimet::ApplyVisualStyle(app, korrimet::kStyleName)) {
    QMessageBox box(QMessageBox::Critical, korrimet::kApplicationTitle,
                    QString("Style '%1' not found").arg(korrimet::kStyleName), QMessageBox::Close);
    box.exec();
  }
  // The window's constructor takes the dialog by reference, so the dialog is made first and gets
  // its parent afterwards. Passing windowFlags() on keeps it a separate window; setParent with the
  // parent alone would clear the flags and embed it.
  auto* engines = new korrimet::TAddEnginesDlg;  // owned by the window from here on
  korrimet::TForm1 window(*engines, {settings, nullptr, nullptr});
  engines->setParent(&window, engines->windowFlags());
  window.show();
  return app.exec();
}
