#include "cli/run_outputs.h"

#include <fstream>

#include "cli/picture_output.h"
#include "cli/table_printer.h"
#include "report/csv_export.h"
#include "report/json_export.h"
#include "report/machine_facts.h"
#include "report/speedup_report.h"
#include "report/version_info.h"

namespace korrimet {
namespace {

ReportSettings Snapshot(const CliOptions& options, const CliView& view,
                        const AnovaVerdict& verdict) {
  ReportSettings s;
  s.version = GetFileVersion(OwnExecutablePath());
  s.cpuWarmUp = options.warmup;
  s.commandLineUsed = options.command;
  s.runsCompleted = options.tests;
  s.buildsTested = static_cast<int>(options.engines.size());
  s.anovaPassed = verdict.passed;
  s.runLengthOK = view.RunLengthOK();
  s.confidenceIndex = options.confidenceIndex;
  return s;
}

bool WriteJson(const CliOptions& options, CliView& view, TExternProcThread& worker,
               const RunEnding& ending, const ReportSettings& settings, const AnovaVerdict& verdict,
               const std::vector<PairLine>& pairs, const MachineFacts& facts, std::ostream& out,
               std::ostream& err) {
  RunRecord record;
  record.version = settings.version;
  record.command = options.command;
  record.testsPerBuild = options.tests;
  record.perfToken = options.perfToken;
  record.sigToken = options.sigToken;
  record.warmup = options.warmup;
  record.verify = options.verify;
  record.confidenceIndex = options.confidenceIndex;
  record.complete = ending.complete;
  record.elapsedSeconds = worker.TestSeconds();
  record.omnibusF = view.OmnibusFValue();
  record.verdict = verdict;
  view.Table().ActivateIndex("ANoIdx");
  record.rows = view.Table().Rows();
  record.readings = view.Readings();
  record.pairs = pairs;
  const std::string text = RunJson(record, facts);
  if (options.jsonFile == "-") {
    out << text << std::flush;
    return true;
  }
  std::ofstream file(options.jsonFile, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  if (file) return true;
  err << "Cannot write file \"" << options.jsonFile << "\"\n";
  return false;
}

}  // namespace

bool WriteRunOutputs(const CliOptions& options, CliView& view, TExternProcThread& worker,
                     const RunEnding& ending, const FormatSettings& format, std::ostream& out,
                     std::ostream& err) {
  const bool jsonToOut = options.jsonFile == "-";
  std::ostream& text = jsonToOut ? err : out;
  text << TableText(view.Table(), format) << std::flush;
  bool ok = true;
  if (!ending.error) {
    try {
      DataSetToCSV(view.Table(), "BuildScores.CSV", '"', ',', format);
    } catch (const std::exception& e) {
      err << e.what() << "\n";
      ok = false;
    }
  }

  const AnovaVerdict verdict =
      EvaluateAnova(static_cast<int>(options.engines.size()), options.tests, view.OmnibusFValue(),
                    options.confidenceIndex);
  const ReportSettings settings = Snapshot(options, view, verdict);
  const auto facts = SystemMachineFacts();
  const bool reportable = ending.complete && verdict.copyTextEnabled;
  std::vector<PairLine> pairs;
  if (reportable) {
    const auto lines =
        SpeedupReportLines(view.Table(), settings, *facts, options.allPairs, format, &pairs);
    if (options.report) {
      text << "\n";
      for (const auto& line : lines) text << line << "\n";
      text << std::flush;
    }
    if (!options.imageFile.empty() && verdict.copyImageEnabled)
      ok = WritePictureReport(lines, options.imageFile, err) && ok;
  }
  if (!options.jsonFile.empty())
    ok = WriteJson(options, view, worker, ending, settings, verdict, pairs, *facts, out, err) && ok;
  return ok;
}

}  // namespace korrimet
