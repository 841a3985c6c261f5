/*
 * Draws the picture report and the charts with Qt inside this process. Both go through Write,
 * which sets Qt up just before the bytes are made, so the application object is created only once
 * a picture is wanted.
 */
#include <QApplication>
#include <functional>
#include <memory>

#include "charts/chart_file.h"
#include "charts/run_charts.h"
#include "cli/output_file.h"
#include "cli/picture_output.h"
#include "report/jpeg_file.h"
#include "report/report_image.h"

namespace korrimet {
namespace {

constexpr QSize kChartSize(800, 500);

// Fonts and charts need an application object, made once. Qt's own notes (a missing
// XDG_RUNTIME_DIR, say) would mix with the runner's messages, so they are dropped.
void NeedQt() {
  // The initializer of a static runs on the first call only; later calls find the object made. The
  // platform has to be set before the constructor, which reads it, and "offscreen" needs no
  // display.
  static std::unique_ptr<QApplication> app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // QApplication keeps references to argc and argv, so they must live as long as it does and are
    // static too.
    static int argc = 1;
    static char name[] = "korrimet-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QApplication>(argc, argv);
  }();
}

bool Write(const std::string& fileName, const std::function<std::string()>& bytes,
           std::ostream& err) {
  return WriteOutputFile(
      fileName,
      [&] {
        NeedQt();
        return bytes();
      },
      err);
}

}  // namespace

bool CanDrawPictures() {
  return true;
}

std::string RefusedChartFile(const std::string& fileName) {
  return ChartFormatOf(fileName) ? "" : "--chart: the file name must end in .png or .svg";
}

bool WritePictureReport(const std::vector<std::string>& lines, const std::string& fileName,
                        std::ostream& err) {
  return Write(
      fileName, [&] { return JpegBytes(ReportImage(lines)); }, err);
}

bool WriteChartFile(const RunResult& result, const std::string& fileName, std::ostream& err) {
  return Write(
      fileName,
      [&] {
        const QLocale locale;  // the user's, from the environment
        const auto readings = ReadingsChart(result, locale);
        const auto spread = DistributionChart(result, locale);
        const auto speedup =
            SpeedupChart(result, result.settings.confidence, result.settings.allPairs, locale);
        // The three locals own the charts and must last until this call returns, as it gets plain
        // pointers. The format is used without a check, so fileName must already have an extension
        // that ChartFormatOf accepts.
        return ChartBytes({readings.get(), spread.get(), speedup.get()}, kChartSize,
                          *ChartFormatOf(fileName));
      },
      err);
}

}  // namespace korrimet
