#include "cli/cli_options.h"

#include <CLI/CLI.hpp>

namespace korrimet {

std::optional<CliOptions> ParseOptions(int argc, char** argv, int& exitCode) {
  CliOptions o;
  RunSettings& run = o.run;
  CLI::App app{"Compares the speed of chess engine builds. The first ENGINE is the control build.",
               "korrimet-cli"};
  app.add_option("ENGINE", run.engines, "1 to 11 engine executables")
      ->required()
      ->expected(RunSettings::kMinEngines, RunSettings::kMaxEngines);
  app.add_option("-c,--command", run.commandLine, "the engine's benchmark command")
      ->capture_default_str();
  app.add_option("-n,--tests", run.tests, "tests per build")
      ->check(CLI::Range(RunSettings::kMinTests, RunSettings::kMaxTests))
      ->capture_default_str();
  app.add_option("--perf-token", run.perfToken, "text before the performance value")
      ->capture_default_str();
  app.add_option("--sig-token", run.sigToken, "text before the signature value")
      ->capture_default_str();
  app.add_flag("--verify", run.verify, "require the signature and check that it never changes");
  bool noWarmup = false;
  app.add_flag("--no-warmup", noWarmup, "skip the CPU warm-up");
  std::string confidence = "99";
  app.add_option("--confidence", confidence, "confidence level in percent")
      ->check(CLI::IsMember({"99.5", "99", "95"}))
      ->capture_default_str();
  app.add_flag("--all-pairs", o.allPairs, "compare every pair, not only the control build");
  app.add_option("--json", o.jsonFile, "write everything as JSON to FILE ('-' for stdout)");
#ifdef KORRIMET_PICTURE
  app.add_option("--image", o.imageFile, "write the picture report as JPEG to FILE");
#endif
  bool noReport = false;
  app.add_flag("--no-report", noReport, "do not print the text report");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    exitCode = app.exit(e);
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    exitCode = 2;
    return std::nullopt;
  }
  run.warmup = !noWarmup;
  o.report = !noReport;
  for (Confidence c : {Confidence::k99_5, Confidence::k99, Confidence::k95})
    if (LevelOf(c).percent == confidence) o.confidence = c;
  return o;
}

}  // namespace korrimet
