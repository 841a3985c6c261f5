// korrimet-plot: draws a saved run or merge, without a window, so that any run can be drawn
// after the fact and the runner itself needs no graphics library.
#include <CLI/CLI.hpp>
#include <QApplication>
#include <iostream>
#include <memory>

#include "charts/forest_chart.h"
#include "cli/exit_code.h"
#include "cli/output_file.h"
#include "documents/run_document.h"
#include "files/file_output.h"
#include "machine/version_info.h"
#include "plot/drawings.h"
#include "report/run_products.h"
#include "text/program_arguments.h"

namespace korrimet {
namespace {

struct PlotOptions {
  std::string document, chartFile, imageFile;
};

// Fonts and charts need an application object. Qt's own notes (a missing XDG_RUNTIME_DIR,
// say) would mix with the messages of a runner that called this program, so they are
// dropped.
std::unique_ptr<QApplication> OffscreenApplication() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  static int argc = 1;
  static char name[] = "korrimet-plot";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QApplication>(argc, argv);
}

// A picture that cannot be made is a file that cannot be written: its name, the reason, and
// the write-failure status.
bool Write(const std::string& fileName, const std::function<std::string()>& bytes) {
  return WriteOutputFile(
      fileName,
      [&] {
        try {
          return bytes();
        } catch (const std::runtime_error& e) {
          throw FileWriteError(fileName, e.what());
        }
      },
      std::cerr);
}

// The drawings of a run's document; each checked before any is made.
int PlotRun(const PlotOptions& o, const std::string& text) {
  std::string error;
  const auto saved = ReadRunDocument(text, o.document, error);
  if (!saved) {
    std::cerr << error << "\n";
    return kUsage;
  }
  if (const std::string refused =
          ProductsOf(saved->result, saved->result.settings.confidence).noPicture;
      !o.imageFile.empty() && !refused.empty()) {
    std::cerr << "--image: " << refused << "\n";
    return kUsage;
  }
  const auto app = OffscreenApplication();
  bool written = true;
  if (!o.chartFile.empty())
    written = Write(o.chartFile, [&] {
      return RunChartBytes(saved->result, *ChartFormatOf(o.chartFile), QLocale());
    });
  if (!o.imageFile.empty())
    written =
        Write(o.imageFile,
              [&] { return PictureReportBytes(*saved, FormatSettings::FromEnvironment()); }) &&
        written;
  return written ? kComplete : kWriteFailed;
}

int PlotMerge(const PlotOptions& o, const std::string& text) {
  std::string error;
  const auto merge = ReadMergeDocument(text, o.document, error);
  if (!merge) {
    std::cerr << error << "\n";
    return kUsage;
  }
  if (!o.imageFile.empty()) {
    std::cerr << "--image: a merge has no picture report; draw it with --chart\n";
    return kUsage;
  }
  if (const std::string refused = RefusedForest(*merge); !refused.empty()) {
    std::cerr << "--chart: " << o.document << ": " << refused << "\n";
    return kUsage;
  }
  const auto app = OffscreenApplication();
  return Write(o.chartFile,
               [&] { return ForestChartBytes(*merge, *ChartFormatOf(o.chartFile), QLocale()); })
             ? kComplete
             : kWriteFailed;
}

int Plot(const std::vector<std::string>& arguments) {
  PlotOptions o;
  const std::string version = "korrimet-plot " + GetFileVersion(OwnExecutablePath());
  CLI::App app{version +
                   ": draws a run or a merge that korrimet-cli saved with --json, without a "
                   "window.",
               "korrimet-plot"};
  app.set_version_flag("--version", version, "print the version and exit");
  app.allow_windows_style_options(false);
  app.add_option("DOCUMENT", o.document, "a run's or a merge's JSON document")->required();
  app.add_option("--chart", o.chartFile,
                 "write the charts to FILE, PNG or SVG by its extension: a run's readings, "
                 "spread and speedups, or a merge's forest chart")
      ->check([](const std::string& name) {
        return ChartFormatOf(name) ? "" : "the file name must end in .png or .svg";
      });
  app.add_option("--image", o.imageFile, "write a run's picture report as JPEG to FILE");
  try {
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    if (!reversed.empty()) reversed.pop_back();
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    const int status = app.exit(e);
    return status == 0 ? kComplete : kUsage;
  }
  if (o.chartFile.empty() && o.imageFile.empty()) {
    std::cerr << "Nothing to draw: give --chart FILE or --image FILE\n";
    return kUsage;
  }
  // One byte more than a document may have, so that the reader sees a longer file.
  const auto text = ReadFile(o.document, kMaxDocumentBytes + 1);
  if (!text) {
    std::cerr << o.document << ": cannot be read\n";
    return kUsage;
  }
  return IsMergeDocument(*text) ? PlotMerge(o, *text) : PlotRun(o, *text);
}

}  // namespace
}  // namespace korrimet

int main(int argc, char** argv) {
  return korrimet::Plot(korrimet::ProgramArguments(argc, argv));
}
