#include "cli/cli_options.h"

#include <CLI/CLI.hpp>

namespace korrimet {

std::optional<CliOptions> ParseOptions(int argc, char** argv, int& exitCode) {
  CliOptions o;
  CLI::App app{"Compares the speed of chess engine builds. The first ENGINE is the control build.",
               "korrimet-cli"};
  app.add_option("ENGINE", o.engines, "1 to 11 engine executables")->required()->expected(1, 11);
  app.add_option("-c,--command", o.command, "the engine's benchmark command")
      ->capture_default_str();
  app.add_option("-n,--tests", o.tests, "tests per build")
      ->check(CLI::Range(1, 1000))
      ->capture_default_str();
  app.add_option("--perf-token", o.perfToken, "text before the performance value")
      ->capture_default_str();
  app.add_option("--sig-token", o.sigToken, "text before the signature value")
      ->capture_default_str();
  app.add_flag("--verify", o.verify, "require the signature and check that it never changes");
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
  o.warmup = !noWarmup;
  o.report = !noReport;
  o.confidenceIndex = confidence == "99.5" ? 0 : confidence == "99" ? 1 : 2;
  return o;
}

}  // namespace korrimet
