// korrimet: the desktop window.
#include <QApplication>
#include <QIcon>
#include <QMessageBox>

#include "app/add_engines_dlg.h"
#include "app/main_window.h"
#include "app/settings_file.h"
#include "app/visual_style.h"
#include "report/version_info.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationDisplayName("Korrimet by the Korrimet team");
  app.setWindowIcon(QIcon(":/icons/korrimet.svg"));
  app.setFont(korrimet::WindowFont(8));
  if (!korrimet::ApplyVisualStyle(app, korrimet::kStyleName)) {
    // A missing style is reported but does not end the program; the window then opens in the look
    // Qt already has.
    QMessageBox box(QMessageBox::Critical, app.applicationDisplayName(),
                    QString("Style '%1' not found").arg(korrimet::kStyleName), QMessageBox::Close);
    box.exec();
  }
  auto* engines = new korrimet::TAddEnginesDlg;  // owned by the window from here on
  korrimet::TForm1 window(
      *engines, {korrimet::SettingsPath(korrimet::OwnExecutablePath()), nullptr, nullptr});
  // The window's constructor needs the dialog first, so the parent is set afterwards. The flags
  // are passed again because setParent without them would turn the dialog into a child embedded in
  // the window.
  engines->setParent(&window, engines->windowFlags());
  window.show();
  return app.exec();
}
