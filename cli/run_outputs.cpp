#include "cli/run_outputs.h"

#include "cli/output_file.h"
#include "cli/picture_output.h"
#include "cli/saved_baselines.h"
#include "cli/table_printer.h"
#include "documents/baseline.h"
#include "documents/json_export.h"
#include "machine/version_info.h"
#include "report/csv_export.h"
#include "report/noise_report.h"
#include "report/speedup_report.h"
#include "report/verdict_markdown.h"
#include "report/verdict_text.h"
#include "stats/anova.h"

namespace korrimet {
namespace {

bool Write(const std::string& path, const std::string& bytes, std::ostream& err) {
  return WriteOutputFile(
      path, [&] { return bytes; }, err);
}

void Print(std::ostream& text, const std::string& heading, const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  text << "\n";
  if (!heading.empty()) text << heading << "\n";
  for (const auto& line : lines) text << line << "\n";
  text << std::flush;
}

// The picture report and the charts that the options ask for, in one call of korrimet-plot.
bool WritePictures(const CliOptions& options, const std::string& json, std::ostream& err) {
  std::vector<std::string> pictures;
  if (!options.imageFile.empty()) pictures.insert(pictures.end(), {"--image", options.imageFile});
  if (!options.chartFile.empty()) pictures.insert(pictures.end(), {"--chart", options.chartFile});
  return pictures.empty() || PlotDocument(json, pictures, err);
}

}  // namespace

bool WriteRunOutputs(const CliOptions& options, const RunResult& result,
                     const RunDocument* baseline, const FormatSettings& format, std::ostream& out,
                     std::ostream& err) {
  const RunSettings& settings = result.settings;
  const bool jsonToOut = options.jsonFile == "-";
  const bool markdownToOut = options.markdownFile == "-";
  std::ostream& text = jsonToOut || markdownToOut ? err : out;
  text << TableText(result.Rows(), format) << std::flush;
  bool ok = true;
  if (result.ending != RunEnding::kError)
    ok = Write("BuildScores.CSV", CsvText(result.Rows(), '"', ',', format), err);

  const AnovaVerdict verdict =
      EvaluateAnova(static_cast<int>(settings.engines.size()), result.TestsPerBuild(),
                    result.omnibusF, settings.confidence);
  const bool reportable = result.Complete() && verdict.copyTextEnabled;
  const MachineSnapshot machine = TakeSnapshot(*SystemMachineFacts());
  const ReportRun run =
      ReportRunOf(result, settings.confidence, GetFileVersion(OwnExecutablePath()));
  std::vector<PairLine> pairs;
  if (reportable) {
    pairs = ComparePairs(run, settings.confidence, settings.allPairs, machine);
    const auto lines = SpeedupReportLines(run, settings.confidence, pairs, machine, format);
    if (options.report) {
      Print(text, "", lines);
      Print(text, "", VerdictBlock(result, settings.confidence, settings.allPairs, format));
    }
  } else {
    if (!options.imageFile.empty()) err << "No picture was made: the run did not complete.\n";
    if (!options.chartFile.empty()) err << "No chart was made: the run did not complete.\n";
  }
  Print(text, "Warnings:", SummarizeNoise(result, format).warnings);
  std::optional<BaselineComparison> comparison;
  if (baseline && result.Complete()) {
    comparison = CompareWithBaseline(result, machine, *baseline, options.baseline,
                                     settings.confidence, UtcNow());
    Print(text, "", BaselineLines(*comparison, result, format));
  }

  const std::string json = RunJson(result, settings.confidence, pairs, machine, run.version,
                                   comparison ? &*comparison : nullptr);
  if (reportable) ok = WritePictures(options, json, err) && ok;
  if (!options.saveBaseline.empty()) {
    if (result.Complete())
      ok = SaveBaseline(options.saveBaseline, json, text, err) && ok;
    else
      err << "No baseline was saved: the run did not complete.\n";
  }
  if (!options.markdownFile.empty()) {
    const std::string markdown = VerdictMarkdown(result, settings.confidence, settings.allPairs,
                                                 machine, run.version, format);
    if (markdownToOut)
      out << markdown << std::flush;
    else
      ok = Write(options.markdownFile, markdown, err) && ok;
  }
  if (options.jsonFile.empty()) return ok;
  if (!jsonToOut) return Write(options.jsonFile, json, err) && ok;
  out << json << std::flush;
  return ok;
}

}  // namespace korrimet
