/*
 * Feeds whole lists of paths to DisplayNames, because a name depends on the other paths in its
 * list.
 */
#include "text/display_names.h"

#include <gtest/gtest.h>

namespace korrimet {
namespace {

TEST(DisplayNames, TheShortestTrailingPartThatTellsBuildsApart) {
  using Names = std::vector<std::string>;
  // A name grows only as far as it must: ethereal stays bare while the two stockfish paths gain a
  // folder. Identical paths can't be told apart that way, so repeats are numbered from (2) in list
  // order. Backslashes come out as forward slashes.
  const struct {
    const char* name;
    Names paths, expected;
  } cases[] = {
      {"file names",
       {"/usr/games/stockfish", "/usr/games/fairy-stockfish"},
       {"stockfish", "fairy-stockfish"}},
      {"same file name in two folders",
       {"/x/new/stockfish", "/x/old/stockfish", "/y/ethereal"},
       {"new/stockfish", "old/stockfish", "ethereal"}},
      {"folders that differ further up",
       {"/a/build/sf", "/b/build/sf"},
       {"a/build/sf", "b/build/sf"}},
      {"the same path twice and thrice",
       {"/e/sf", "/e/sf", "/f/sf", "/e/sf"},
       {"e/sf", "e/sf (2)", "f/sf", "e/sf (3)"}},
      {"Windows paths", {"C:\\old\\sf.exe", "C:\\new\\sf.exe"}, {"old/sf.exe", "new/sf.exe"}},
      {"Unicode names",
       {"/b/échecs/moteur", "/b/шахматы/moteur", "/b/引擎"},
       {"échecs/moteur", "шахматы/moteur", "引擎"}},
      {"a path that is another's tail", {"sf", "/opt/sf"}, {"sf", "opt/sf"}},
      {"paths apart only in their separators", {"/a/sf", "/a//sf"}, {"/a/sf", "/a//sf"}},
  };
  for (const auto& c : cases) EXPECT_EQ(DisplayNames(c.paths), c.expected) << c.name;
}

}  // namespace
}  // namespace korrimet
