/*
 * Turns a finished run into its outputs: table, CSV file, text report, warnings, baseline
 * comparison, pictures, saved baseline, Markdown and JSON. WriteRunOutputs gathers the shared
 * inputs once in Outputs and calls the steps in a fixed order, because the pair lines and the
 * comparison go into the JSON text, which the pictures, the saved baseline and the JSON file then
 * share. A failed write does not stop the later steps; it only turns the result to false. Outputs
 * that an incomplete run cannot have are skipped and not counted as failures.
 */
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
#include "report/run_products.h"
#include "report/speedup_report.h"
#include "report/verdict_markdown.h"
#include "report/verdict_text.h"
#include "text/control_escapes.h"

namespace korrimet {
namespace {

// What every output is made of: the run, the machine it ran on, and where text goes.
struct Outputs {
  // The references borrow from the caller of WriteRunOutputs, so an Outputs must not outlive that
  // call; machine and run are held by value.
  const CliOptions& options;
  const RunResult& result;
  const FormatSettings& format;
  std::ostream &out, &err;
  std::ostream& text;  // the table and the report: out, unless a document goes there
  MachineSnapshot machine;
  ReportRun run;
  // Gates the report and the pictures; the baseline steps ask result.Complete() instead.
  bool reportable;
};

bool Write(const std::string& path, const std::string& bytes, std::ostream& err) {
  return WriteOutputFile(
      path, [&] { return bytes; }, err);
}

void Print(std::ostream& text, const std::string& heading, const std::vector<std::string>& lines) {
  // An empty block leaves no trace, neither blank line nor heading: a run without warnings prints
  // no "Warnings:".
  if (lines.empty()) return;
  text << "\n";
  if (!heading.empty()) text << heading << "\n";
  for (const auto& line : lines) text << EscapeControls(line) << "\n";
  text << std::flush;
}

// A run that an error ended leaves the last CSV file as it was.
bool WriteCsv(const Outputs& o) {
  // Skipping the file counts as success, so this ending does not add a write failure. Every other
  // ending writes the rows it has.
  if (o.result.ending == RunEnding::kError) return true;
  return Write("BuildScores.CSV", CsvText(o.result.Rows(), '"', ',', o.format), o.err);
}

// The pair lines, printed with the verdicts when the options ask for the report.
std::vector<PairLine> Report(const Outputs& o) {
  const RunSettings& s = o.result.settings;
  if (!o.reportable) {
    if (!o.options.imageFile.empty()) o.err << "No picture was made: the run did not complete.\n";
    if (!o.options.chartFile.empty()) o.err << "No chart was made: the run did not complete.\n";
    return {};
  }
  // Computed even when the text report is off, because the JSON document takes the pairs as well.
  const auto pairs = ComparePairs(o.run, s.confidence, s.allPairs, o.machine);
  if (o.options.report) {
    Print(o.text, "", SpeedupReportLines(o.run, s.confidence, pairs, o.machine, o.format));
    Print(o.text, "", VerdictBlock(o.result, s.confidence, s.allPairs, o.format));
  }
  return pairs;
}

std::optional<BaselineComparison> Compare(const Outputs& o, const RunDocument* baseline) {
  // Without a baseline, or for an incomplete run, there is no comparison, and the JSON document
  // gets a null pointer in its place.
  if (!baseline || !o.result.Complete()) return std::nullopt;
  const auto comparison = CompareWithBaseline(o.result, o.machine, *baseline, o.options.baseline,
                                              o.result.settings.confidence, UtcNow());
  Print(o.text, "", BaselineLines(comparison, o.result, o.format));
  return comparison;
}

// The picture report and the charts that the options ask for, in one call of korrimet-plot.
bool WritePictures(const Outputs& o, const std::string& json) {
  std::vector<std::string> pictures;
  if (!o.options.imageFile.empty())
    pictures.insert(pictures.end(), {"--image", o.options.imageFile});
  if (!o.options.chartFile.empty())
    pictures.insert(pictures.end(), {"--chart", o.options.chartFile});
  // The order of the tests spares the call: a run that is not reportable counts as done here,
  // since Report has already said that no picture was made, and with no picture asked for
  // korrimet-plot is not started.
  return !o.reportable || pictures.empty() || PlotDocument(json, pictures, o.err);
}

bool SaveAsBaseline(const Outputs& o, const std::string& json) {
  if (o.options.saveBaseline.empty()) return true;
  if (o.result.Complete()) return SaveBaseline(o.options.saveBaseline, json, o.text, o.err);
  o.err << "No baseline was saved: the run did not complete.\n";
  // The message is a notice and not a write error, so the result stays true.
  return true;
}

bool WriteMarkdown(const Outputs& o) {
  if (o.options.markdownFile.empty()) return true;
  const RunSettings& s = o.result.settings;
  const std::string markdown =
      VerdictMarkdown(o.result, s.confidence, s.allPairs, o.machine, o.run.version, o.format);
  if (o.options.markdownFile != "-") return Write(o.options.markdownFile, markdown, o.err);
  o.out << markdown << std::flush;
  return true;
}

bool WriteJson(const Outputs& o, const std::string& json) {
  if (o.options.jsonFile.empty()) return true;
  if (o.options.jsonFile != "-") return Write(o.options.jsonFile, json, o.err);
  o.out << json << std::flush;
  return true;
}

}  // namespace

bool WriteRunOutputs(const CliOptions& options, const RunResult& result,
                     const RunDocument* baseline, const FormatSettings& format, std::ostream& out,
                     std::ostream& err) {
  const RunSettings& s = result.settings;
  // With "-" for the JSON or the Markdown, out belongs to the document, so that it can be piped
  // on; the table, report, warnings and baseline lines then go to err.
  const bool documentToOut = options.jsonFile == "-" || options.markdownFile == "-";
  // The machine snapshot is taken once, so the report, the comparison, the Markdown and the JSON
  // all describe the same state.
  const Outputs o{options,
                  result,
                  format,
                  out,
                  err,
                  documentToOut ? err : out,
                  TakeSnapshot(*SystemMachineFacts()),
                  ReportRunOf(result, s.confidence, GetFileVersion(OwnExecutablePath())),
                  ProductsOf(result, s.confidence).report};
  o.text << TableText(result.Rows(), format) << std::flush;
  bool ok = WriteCsv(o);
  const std::vector<PairLine> pairs = Report(o);
  Print(o.text, "Warnings:", SummarizeNoise(result, format).warnings);
  // Has to come before RunJson, which writes the comparison into the document.
  const auto comparison = Compare(o, baseline);
  // The document is made only for what reads it: a run of 11 builds of 1000 tests makes
  // megabytes of it.
  const bool documented = !options.jsonFile.empty() || !options.saveBaseline.empty() ||
                          !options.imageFile.empty() || !options.chartFile.empty();
  // When nothing asks for the document, json stays empty and goes unread: WritePictures,
  // SaveAsBaseline and WriteJson each return before using it. A jsonFile of "-" is not empty and
  // so counts as asking.
  const std::string json = documented ? RunJson(result, s.confidence, pairs, o.machine,
                                                o.run.version, comparison ? &*comparison : nullptr)
                                      : "";
  // The call stands left of && so that it runs even after an earlier failure; with ok first, one
  // failed CSV file would suppress the pictures. The same holds for the steps below.
  ok = WritePictures(o, json) && ok;
  ok = SaveAsBaseline(o, json) && ok;
  ok = WriteMarkdown(o) && ok;
  return WriteJson(o, json) && ok;
}

}  // namespace korrimet
