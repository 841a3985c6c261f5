// What every platform's engine runs promise; the shells' own rules are in the platform files.
#include "run/command_output.h"

#include <gtest/gtest.h>

#include "run/engine_command.h"
#include "support/temp_dir.h"

namespace korrimet {
namespace {

using test::ScriptEngine;
using test::TempDir;

// Lines sent to both streams must come back in one text, with none lost.
TEST(GetCommandOutput, CapturesBothStreamsWholeAndInOrder) {
  TempDir dir;
  const std::string engine = ScriptEngine(dir.File("e"), "--filler 400 --stderr-lines 200");
  const std::string out = GetCommandOutput(EngineCommand(engine, "--perf 7"), dir.Path()).output;
  ASSERT_GT(out.size(), 10000u);
  std::size_t at = 0;
  for (int i = 1; i <= 400; ++i) {
    at = out.find("info line " + std::to_string(i) + " ", at);
    ASSERT_NE(at, std::string::npos) << i;
  }
  EXPECT_NE(out.find("Nodes/second    : 7", at), std::string::npos);
}

// Returning at the engine's own exit would lose what a grandchild writes later through the pipe it
// inherited.
TEST(GetCommandOutput, ReadsUntilTheLastWriterInTheTreeHasClosed) {
  TempDir dir;
  const std::string engine = ScriptEngine(dir.File("e"), "--grandchild-ms 300");
  const std::string out = GetCommandOutput(EngineCommand(engine, ""), dir.Path()).output;
  EXPECT_NE(out.find("grandchild done"), std::string::npos) << out;
}

}  // namespace
}  // namespace korrimet
