/*
 * Looks up each field of one table in CellAlignment and TitleAlignment, and names the field when
 * either answer differs from the table.
 */
#include "window/grid_columns.h"

#include <gtest/gtest.h>

namespace korrimet {
namespace {

// Both windows align the cells and the titles by these rules.
TEST(GridColumns, CellsAndTitlesAreAlignedByField) {
  using enum Alignment;
  // A column of figures sits at the right under a centred title; only BuildField is left for both.
  const struct {
    Field field;
    Alignment cell, title;
  } cases[] = {
      {NoField, kCentre, kCentre},           {BuildField, kLeft, kLeft},
      {AverageField, kRight, kCentre},       {BestField, kRight, kCentre},
      {WorstField, kRight, kCentre},         {StdDevField, kRight, kCentre},
      {AvgTimePerRunField, kRight, kCentre}, {FailedSigField, kCentre, kCentre},
      {SignatureField, kRight, kCentre},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CellAlignment(c.field), c.cell) << c.field;
    EXPECT_EQ(TitleAlignment(c.field), c.title) << c.field;
  }
}

}  // namespace
}  // namespace korrimet
