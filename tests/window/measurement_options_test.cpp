// The measurement options' fields: what each window's dialog shows, and which texts are
// options.
#include "window/measurement_options.h"

#include <gtest/gtest.h>

namespace korrimet {
namespace {

// The order and the flags set here differ from those of a fresh RunSettings, so a field lost on
// the way out or back shows as a default.
TEST(MeasurementFields, ShowTheSettingsAndReadBackAsThem) {
  RunSettings settings;
  settings.cpus = {0, 1, 2, 5};
  settings.concurrent = true;
  settings.order = BuildOrder::kList;
  settings.targetPrecisionPct = 0.25;
  settings.untilClear = true;
  const MeasurementFields fields = FieldsOf(settings);
  // CPUs 0, 1 and 2 are neighbours and join into a range; 5 stands apart after the comma.
  EXPECT_EQ(fields.cpus, "0-2,5");
  EXPECT_TRUE(fields.concurrent && fields.listOrder && fields.untilClear);
  EXPECT_EQ(fields.precision, "0.25");
  RunSettings back;
  EXPECT_EQ(ApplyFields(fields, back), std::nullopt);
  EXPECT_EQ(back.cpus, settings.cpus);
  EXPECT_TRUE(back.concurrent && back.untilClear);
  EXPECT_EQ(back.order, BuildOrder::kList);
  EXPECT_EQ(back.targetPrecisionPct, 0.25);
  EXPECT_EQ(FieldsOf(RunSettings{}).precision, "");  // every test is run
}

TEST(MeasurementFields, TextsThatAreOptions) {
  const struct {
    const char* cpus;
    const char* precision;
    std::vector<int> wantCpus;
    // No target is held as nullopt: an empty text, "off" and "0" all give it, while " 0.5 % "
    // loses its blanks and percent sign and gives 0.5.
    std::optional<double> wantPct;
  } cases[] = {
      {"", "", {}, std::nullopt},
      {" 2,3 ", "off", {2, 3}, std::nullopt},
      {"0-3", "0", {0, 1, 2, 3}, std::nullopt},
      {"1", " 0.5 % ", {1}, 0.5},
      {"", "100", {}, 100.0},
  };
  for (const auto& c : cases) {
    RunSettings settings;
    // Both settings start filled, so the cases with empty texts prove that an empty field clears
    // the old value and does not keep it.
    settings.cpus = {7};
    settings.targetPrecisionPct = 3.0;
    EXPECT_EQ(ApplyFields({c.cpus, false, false, c.precision}, settings), std::nullopt) << c.cpus;
    EXPECT_EQ(settings.cpus, c.wantCpus) << c.cpus;
    EXPECT_EQ(settings.targetPrecisionPct, c.wantPct) << c.precision;
  }
}

TEST(MeasurementFields, OtherTextsAreRefusedAndChangeNothing) {
  const struct {
    const char* cpus;
    const char* precision;
    // Each case has one bad text and leaves the other empty, so the reason also tells which field
    // was refused.
    const char* reason;
  } cases[] = {
      {"two", "", "Not a list of CPUs such as 2, 2,3 or 0-3"},
      {"2;3", "", "Not a list of CPUs such as 2, 2,3 or 0-3"},
      {"", "101", "Not a precision from 0 to 100 percent, such as 0.5"},
      {"", "-1", "Not a precision from 0 to 100 percent, such as 0.5"},
      {"", "0,5", "Not a precision from 0 to 100 percent, such as 0.5"},
      {"", "nan", "Not a precision from 0 to 100 percent, such as 0.5"},
      {"", "inf", "Not a precision from 0 to 100 percent, such as 0.5"},
  };
  for (const auto& c : cases) {
    RunSettings settings;
    settings.cpus = {7};
    settings.targetPrecisionPct = 3.0;
    // The flags go in as true beside the bad text: if they were applied before both texts had been
    // checked, the expectations below would find them changed.
    EXPECT_EQ(ApplyFields({c.cpus, true, true, c.precision, true}, settings), c.reason)
        << c.cpus << c.precision;
    EXPECT_EQ(settings.cpus, std::vector<int>{7});
    EXPECT_FALSE(settings.concurrent || settings.untilClear);
    EXPECT_EQ(settings.order, BuildOrder::kBalanced);
    EXPECT_EQ(settings.targetPrecisionPct, 3.0);
  }
}

}  // namespace
}  // namespace korrimet
