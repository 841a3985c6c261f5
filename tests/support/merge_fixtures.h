#pragma once

// The runs of one comparison on three machines (tests/fixtures/merge), as the merge
// reads them.
#include <gtest/gtest.h>

#include <string>

#include "documents/run_document.h"
#include "support/temp_dir.h"

namespace korrimet::test {

// name is "a.json", "b.json" or "c.json".
inline RunDocument MergeFixture(const std::string& name) {
  const std::string file = std::string(FIXTURES "/merge/") + name;
  std::string error;
  auto run = ReadRunDocument(ReadFile(file), file, error);
  EXPECT_TRUE(run) << error;
  return run.value_or(RunDocument{});
}

}  // namespace korrimet::test
