#include "window/engine_list.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace korrimet {
namespace {

using List = std::vector<std::string>;

TEST(EngineList, AddsUpToTheLimitInOrderAndTheSameFileTwice) {
  EngineList list({"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9"});
  list.Add({"/1", "/b", "/c"});
  EXPECT_EQ(list.Engines().size(), 11u);
  EXPECT_EQ(list.Engines()[9], "/1");
  EXPECT_EQ(list.Engines()[10], "/b");
  EXPECT_FALSE(list.CanAdd());
  list.Delete({3});
  EXPECT_TRUE(list.CanAdd());
}

TEST(EngineList, DeleteAndSetAsControl) {
  struct Case {
    std::vector<int> selected;
    int focused;
    List expected;
  };
  const Case cases[] = {
      {{1, 3}, -1, {"A", "C"}},        // every selected entry goes, the rest close up
      {{}, -1, {"A", "B", "C", "D"}},  // nothing selected: nothing changes
      {{}, 2, {"C", "B", "A", "D"}},   // the focused entry swaps with the first
      {{}, 0, {"A", "B", "C", "D"}},   // the first is the control already
      {{0, 1, 2, 3}, 0, {}},           // an empty list stays so
  };
  for (const Case& c : cases) {
    EngineList list({"A", "B", "C", "D"});
    list.Delete(c.selected);
    list.SetAsControl(c.focused);
    EXPECT_EQ(list.Engines(), c.expected) << c.focused;
  }
}

// The control build and the files that are not there are marked; the list itself keeps the
// paths as they are.
TEST(EngineList, LabelsMarkTheControlAndTheMissingFiles) {
  test::TempDir dir;
  const std::string a = test::ScriptEngine(dir.File("a"), "");
  const std::string b = test::ScriptEngine(dir.File("b"), "");
  const std::string gone = dir.File("gone");
  const struct {
    List engines, labels;
  } cases[] = {
      {{}, {}},
      {{a, b}, {a + " (control)", b}},
      {{a, gone, a}, {a + " (control)", gone + " (missing)", a}},
      {{gone, b}, {gone + " (control) (missing)", b}},
  };
  for (const auto& c : cases) {
    const EngineList list(c.engines);
    EXPECT_EQ(list.Labels(), c.labels);
    EXPECT_EQ(list.Engines(), c.engines);
  }
}

}  // namespace
}  // namespace korrimet
