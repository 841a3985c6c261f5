#include "cli/picture_output.h"

#ifdef KORRIMET_PICTURE
#include <QGuiApplication>

#include "report/file_output.h"
#include "report/jpeg_file.h"
#include "report/report_image.h"
#endif

namespace korrimet {

#ifdef KORRIMET_PICTURE
bool WritePictureReport(const std::vector<std::string>& lines, const std::string& fileName,
                        std::ostream& err) {
  // Fonts need an application object; the offscreen platform needs no display. Qt's own
  // notes (a missing XDG_RUNTIME_DIR, say) would mix with the runner's messages.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  int argc = 1;
  char name[] = "korrimet-cli";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);
  try {
    WriteFile(fileName, JpegBytes(ReportImage(lines)));
    return true;
  } catch (const std::exception& e) {
    err << e.what() << "\n";
    return false;
  }
}
#else
bool WritePictureReport(const std::vector<std::string>&, const std::string&, std::ostream& err) {
  err << "This korrimet-cli was built without the picture report\n";
  return false;
}
#endif

}  // namespace korrimet
