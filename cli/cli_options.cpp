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
  return o;
}

}  // namespace korrimet
