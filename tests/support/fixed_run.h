/*
 * Builds one constant machine snapshot and one constant run result, so that output made from them
 * can be compared byte for byte. The summary rows, the readings and the F value are separate
 * literals that nothing here recomputes, so a change to one reading means working out its build's
 * row and omnibusF again.
 */
#pragma once

// A finished three-build run of four tests, and the machine it ran on, for the exports'
// golden files in tests/golden.
#include "machine/machine_facts.h"
#include "run/run_result.h"

namespace korrimet::test {

inline MachineSnapshot FixedMachine() {
  return {"Debian GNU/Linux 12 (bookworm) (Version 6.1, Build 0, 64-bit Edition)",
          "Test CPU",
          false,
          true,
          std::nullopt,
          "",
          std::nullopt,
          std::nullopt};
}

inline RunResult FixedRun() {
  RunResult r;
  r.settings.engines = {"/engines/a", "/engines/b", "/engines/c"};
  r.settings.tests = 4;
  r.settings.warmup = false;
  r.settings.order = BuildOrder::kList;
  // Mean, highest, lowest and sample standard deviation (n - 1) of the readings below: build 1's
  // sum to 4000600, so 1000150, with deviation sqrt(2170000 / 3) = 850.49. The 19.997011 is the
  // mean of the four quotients 20000000 / reading, not 20000000 / mean, which gives 19.997000.
  const BuildRow rows[] = {{1, "/engines/a", 1000150.0, 1001000, 999000, 850.4900548115382,
                            19.99701129938031, false, 20000000},
                           {2, "/engines/b", 1101250.0, 1105000, 1098000, 2986.0788111948195,
                            18.161280566883075, false, 20000000},
                           {3, "/engines/c", 995750.0, 1000000, 990000, 4349.3294502332965,
                            20.085650718725915, false, 20000000}};
  const std::int64_t readings[3][4] = {{1000100, 1001000, 999000, 1000500},
                                       {1100000, 1105000, 1098000, 1102000},
                                       {995000, 990000, 1000000, 998000}};
  for (int b = 0; b < 3; ++b) {
    BuildResult build{rows[b], {}};
    for (int t = 0; t < 4; ++t) {
      EngineRun run;
      run.test = t + 1;
      run.value = readings[b][t];
      run.wallSeconds = 20.0;
      run.cpuSeconds = 19.9;
      run.otherLoad = 0.05;
      run.place = b + 1;  // every round as listed
      build.runs.push_back(run);
    }
    r.builds.push_back(build);
  }
  // One-way analysis of variance over the readings: between-build mean square, about 1.42472e10,
  // over the within-build one, about 9518889.
  r.omnibusF = 1496.7307108672815;
  r.runLengthOK = true;
  r.ending = RunEnding::kComplete;
  r.testSeconds = 12.5;
  r.rounds = 4;
  r.started = 1765843200;  // 2025-12-16T00:00:00Z
  r.identities = {FileIdentity{std::string(64, 'a'), 1234567, 1765756800},
                  FileIdentity{std::string(64, 'b'), 1234568, 1765756801}, std::nullopt};
  return r;
}

}  // namespace korrimet::test
