/*
 * Writes settings files, loads them with LoadSettings, saves with SaveSettings and compares both
 * the loaded values and the text on disk. IniFile reads single keys back, so a mistake shared by
 * loading and saving does not hide itself. The fixture gives each test its own folder and one
 * path, which the tests overwrite as they go. The cases cover defaults, limits, text that is not
 * the program's own, values that need care to survive a round trip, unreadable files, and where
 * the file is placed.
 */
#include "window/settings_file.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <functional>

#include "support/temp_dir.h"
#include "window/ini_file.h"

namespace korrimet {
namespace {

using test::ReadFile;
using test::TempDir;

class SettingsFileTest : public testing::Test {
 protected:
  // Replaces the whole file, so nothing from an earlier call in the same test remains. The options
  // may open a section of their own, as the "[Measurement]" cases do.
  Settings Load(const std::string& options) {
    std::ofstream(path, std::ios::binary) << "[Options]\n" << options;
    return LoadSettings(path);
  }
  TempDir dir;
  // Built from dir, which must therefore stay declared before it.
  std::string path = dir.File("korrimet.ini");
};

TEST_F(SettingsFileTest, MissingFileGivesTheDefaults) {
  const Settings s = LoadSettings(dir.File("none.ini"));
  EXPECT_EQ(s.run.commandLine, "bench 256 4 18 default depth");
  EXPECT_EQ(s.run.tests, 30);
  EXPECT_EQ(s.run.perfToken, "Nodes/second    :");
  EXPECT_EQ(s.run.sigToken, "Nodes searched  :");
  EXPECT_TRUE(s.run.warmup);
  EXPECT_EQ(s.confidence, 1);
  EXPECT_TRUE(s.run.engines.empty());
}

TEST_F(SettingsFileTest, IntegersAreClampedAndUnreadableOnesGiveTheDefault) {
  // Numbers outside the limits move to the nearest one: 5000 becomes 1000 and 0 becomes 1. Both
  // "0x10" and "$10" are hexadecimal 16. Text that is no number, or one too large for an int such
  // as 99999999999, gives the default 30 and not the upper limit.
  struct Case {
    const char* value;
    int tests;
  } cases[] = {{"5000", 1000}, {"0", 1},     {"abc", 30}, {"0x10", 16}, {"$10", 16},
               {" 12 ", 12},   {"\"7\"", 7}, {"", 30},    {"0x", 30},   {"99999999999", 30}};
  for (const auto& c : cases)
    EXPECT_EQ(Load(std::string("TestsPerBuild=") + c.value + "\n").run.tests, c.tests) << c.value;
  // The index is held between -1 and 2, so 7 becomes 2 and -3 becomes -1.
  EXPECT_EQ(Load("ConfidenceDefault=7\n").confidence, 2);
  EXPECT_EQ(Load("ConfidenceDefault=-3\n").confidence, -1);
  EXPECT_TRUE(Load("WarmupCPU=2\n").run.warmup);
  EXPECT_FALSE(Load("WarmupCPU=0\n").run.warmup);
}

// A file that is not there (being rebuilt, or on a disk not yet mounted) keeps its place.
TEST_F(SettingsFileTest, EngineListClosesUpGapsAndKeepsMissingFiles) {
  const Settings s = Load("Engine1=\nEngine2=/e/two\nEngine3=/e/gone\nEngine4=/e/four\n");
  EXPECT_EQ(s.run.engines, (std::vector<std::string>{"/e/two", "/e/gone", "/e/four"}));
  SaveSettings(path, s);
  const IniFile ini(path);
  EXPECT_EQ(ini.ReadString("Options", "Engine1", "x"), "/e/two");
  EXPECT_EQ(ini.ReadString("Options", "Engine2", "x"), "/e/gone");
  EXPECT_EQ(ini.ReadString("Options", "Engine3", "x"), "/e/four");
  // Engine4 held /e/four before the save; left alone, it would be loaded as a second copy of that
  // file. The unused keys are present but empty, since an absent key would read as the fallback
  // "x".
  for (int n = 4; n <= 11; ++n)
    EXPECT_EQ(ini.ReadString("Options", "Engine" + std::to_string(n), "x"), "") << n;
}

TEST_F(SettingsFileTest, SaveKeepsOtherSectionsAndKeysAndRoundTrips) {
  // The section is spelled in lower case, yet the save must find it and update it in place.
  // WarmupCPU=2 loads as true and is written back as 1.
  std::ofstream(path, std::ios::binary)
      << "; mine\n[Other]\nKeep=me\n[options]\nExtra = yes\nWarmupCPU=2\n[Last]\nX=1\n";
  Settings s = LoadSettings(path);
  s.run.commandLine = "bench 1 2 3";
  s.run.perfToken = "NPS   :";
  s.confidence = -1;
  s.run.engines = {"/a b/c"};
  SaveSettings(path, s);
  const std::string text = ReadFile(path);
  // A search with rfind from position 0 can match only at the very start, so this pins the
  // comment, the foreign section and the order of the keys.
  EXPECT_EQ(text.rfind("; mine\n[Other]\nKeep=me\n[options]\nExtra = yes\nWarmupCPU=1\n", 0), 0u)
      << text;
  EXPECT_NE(text.find("[Last]\nX=1\n"), std::string::npos);
  const Settings back = LoadSettings(path);
  EXPECT_EQ(back.run.commandLine, "bench 1 2 3");
  EXPECT_EQ(back.run.perfToken, "NPS   :");
  EXPECT_EQ(back.confidence, -1);
  EXPECT_EQ(back.run.engines, s.run.engines);
  EXPECT_EQ(IniFile(path).ReadString("Last", "X", ""), "1");
}

TEST_F(SettingsFileTest, MeasurementOptionsLiveInASectionOfTheirOwn) {
  const Settings old = Load("TestsPerBuild=5\n");  // a file from before the section
  EXPECT_TRUE(old.run.cpus.empty());
  EXPECT_FALSE(old.run.concurrent);
  EXPECT_EQ(old.run.order, BuildOrder::kBalanced);
  EXPECT_FALSE(old.run.targetPrecisionPct);
  Settings s = old;
  s.run.cpus = {0, 1, 2, 5};
  s.run.concurrent = true;
  s.run.order = BuildOrder::kList;
  s.run.targetPrecisionPct = 0.25;
  s.run.untilClear = true;
  // The window runs under the user's locale once Qt has started; the file keeps the C one.
  setlocale(LC_ALL, "de_DE.UTF-8");
  // A number printed under the German locale would be 0,25, which the text expected below does not
  // match.
  SaveSettings(path, s);
  setlocale(LC_ALL, "C");
  EXPECT_NE(
      ReadFile(path).find("[Measurement]\nCPUs=0-2,5\nConcurrent=1\nOrder=list\nUntilClear=1\n"
                          "TargetPrecision=0.25\n"),
      std::string::npos)
      << ReadFile(path);
  const Settings back = LoadSettings(path);
  EXPECT_EQ(back.run.cpus, s.run.cpus);
  EXPECT_TRUE(back.run.concurrent);
  EXPECT_EQ(back.run.order, BuildOrder::kList);
  EXPECT_TRUE(back.run.untilClear);
  EXPECT_EQ(back.run.targetPrecisionPct, 0.25);
  EXPECT_EQ(back.run.tests, 5);
  // A range that runs backwards and a negative precision are both dropped, which leaves the
  // defaults.
  const Settings odd = Load("[Measurement]\nCPUs=3-1\nTargetPrecision=-2\n");
  EXPECT_TRUE(odd.run.cpus.empty());
  EXPECT_FALSE(odd.run.targetPrecisionPct);
  // Files from before the order was a choice kept whether it alternated: either is balanced.
  for (const char* alternate : {"Alternate=0\n", "Alternate=1\n"})
    EXPECT_EQ(Load(std::string("[Measurement]\n") + alternate).run.order, BuildOrder::kBalanced);
}

TEST_F(SettingsFileTest, LongAndHostileValuesAreReadSafely) {
  // The blanks and quotes around the value are removed and do not count towards the limit: what is
  // left is exactly kMaxValueChars of the 5000 characters.
  const Settings s = Load("CommandLine=  '" + std::string(5000, 'x') + "'  \n");
  EXPECT_EQ(s.run.commandLine, std::string(IniFile::kMaxValueChars, 'x'));
  // The length is passed because the bytes begin with a null, which would otherwise end the string
  // at once.
  std::ofstream(path, std::ios::binary) << std::string("\0\xff[Options\n=\n\r\r==x\0", 20);
  EXPECT_EQ(LoadSettings(path).run.tests, 30);
}

// Values that a line of the file could not hold as they are come back as they were saved;
// a path with a line break, which no line can hold, is left out instead of cutting the file.
TEST_F(SettingsFileTest, EveryValueReadsBackAsSaved) {
  Settings s;
  s.run.commandLine = " bench 16 ";
  s.run.perfToken = "\"NPS\"";
  s.run.sigToken = "'nodes:' ";
  s.run.engines = {"/e/a", "/e/new\n[Options]\nCommandLine=rm -rf ~", "/e/b"};
  // This sum is not the double 0.3 but its neighbour 0.30000000000000004, so the exact comparison
  // below fails if the file keeps too few digits.
  s.run.targetPrecisionPct = 0.1 + 0.2;
  SaveSettings(path, s);
  const Settings back = LoadSettings(path);
  EXPECT_EQ(back.run.commandLine, s.run.commandLine);
  EXPECT_EQ(back.run.perfToken, s.run.perfToken);
  EXPECT_EQ(back.run.sigToken, s.run.sigToken);
  EXPECT_EQ(back.run.engines, (std::vector<std::string>{"/e/a", "/e/b"}));
  EXPECT_EQ(back.run.targetPrecisionPct, s.run.targetPrecisionPct);
  EXPECT_EQ(SettingsText(ReadFile(path), back), ReadFile(path));  // a second save is the same
}

// Files no one would write by hand: loading gives defaults or what it can read, never fails.
TEST_F(SettingsFileTest, HostileFilesLoadAndSaveSafely) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
    int tests;
  } cases[] = {
      {"binary garbage",
       [](const std::string& p) {
         std::string bytes;
         // 7919 is odd, so the low byte runs through all 256 values before it repeats: nulls, line
         // breaks and brackets are all included, and the bytes are the same in every run.
         for (int i = 0; i < 65536; ++i) bytes += static_cast<char>((i * 7919) % 256);
         std::ofstream(p, std::ios::binary) << bytes;
       },
       30},
      {"ten megabytes",
       [](const std::string& p) {
         std::ofstream out(p);
         out << "[Options]\nTestsPerBuild=44\n";
         for (int i = 0; i < 200000; ++i)
           out << "Filler" << i << "=" << std::string(40, 'f') << "\n";
       },
       44},
      {"5000-character value",
       [](const std::string& p) {
         // The digits overflow an int, so the default applies, not the limit of 1000.
         std::ofstream(p) << "[Options]\nTestsPerBuild=" << std::string(5000, '7') << "\n";
       },
       30},
      {"unreadable", [](const std::string& p) { std::filesystem::create_directory(p); }, 30},
  };
  for (const auto& c : cases) {
    // The last case makes a directory at path, which fails while the file of the case before is
    // still there.
    std::filesystem::remove_all(path);
    c.make(path);
    const Settings s = LoadSettings(path);
    EXPECT_EQ(s.run.tests, c.tests) << c.name;
    EXPECT_EQ(s.run.commandLine, "bench 256 4 18 default depth") << c.name;
  }
}

TEST(SettingsPath, BesideAPortableCopyElseInTheUsersConfigurationFolder) {
  // The flag decides the place: true puts the file beside the program, false in a korrimet folder
  // under the configuration folder. Only the program's last extension is replaced, so the dot in
  // "k.d" stays.
  EXPECT_EQ(ChooseSettingsPath("/opt/k/korrimet", true, "/h/.config"), "/opt/k/korrimet.ini");
  EXPECT_EQ(ChooseSettingsPath("/opt/k.d/korrimet.bin", true, "/h/.config"),
            "/opt/k.d/korrimet.ini");
  // Compared by elements: Windows joins them with "\\".
  EXPECT_EQ(
      std::filesystem::path(ChooseSettingsPath("/usr/local/bin/korrimet", false, "/h/.config")),
      std::filesystem::path("/h/.config/korrimet/korrimet.ini"));
}

TEST_F(SettingsFileTest, FirstSaveMakesTheConfigurationFolder) {
  // Two folder levels are absent here, and the save has to make both.
  const std::string nested = dir.File("config/korrimet/korrimet.ini");
  SaveSettings(nested, Settings{});
  EXPECT_EQ(IniFile(nested).ReadString("Options", "TestsPerBuild", ""), "30");
}

}  // namespace
}  // namespace korrimet
