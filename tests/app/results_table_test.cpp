/*
 * Sorts and updates a small table of three builds and checks the resulting row order, the active
 * index and the title marked bold. Each test starts from the same three appended rows and drives
 * the table either by title clicks or by naming an index. Order() then turns the visible rows into
 * their numbers for comparison. The state carried between calls is the active index, the bold
 * column and the last clicked column, so the sequence of clicks within a test matters.
 */
#include "app/results_table.h"

#include <gtest/gtest.h>

namespace korrimet {
namespace {

class ResultsTableTest : public testing::Test {
 protected:
  void SetUp() override {
    table.Append({1, "/e/base", 100.0, 120, 80, 5.0, 2.5, false, 7});
    table.Append({2, "/e/new", 300.0, 310, 290, 1.0, 1.5, false, 7});
    table.Append({3, "/e/old", 200.0, 400, 10, 9.0, 3.5, false, 7});
  }
  std::vector<int> Order() const {
    std::vector<int> numbers;
    for (const BuildRow* row : table.Rows()) numbers.push_back(row->no);
    return numbers;
  }
  ResultsTable table;
};

TEST_F(ResultsTableTest, RowsStandInAppendOrderUntilAnIndexIsActive) {
  EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(table.Current()->no, 3);
  EXPECT_EQ(table.LastClickedColumn(), -1);
}

TEST_F(ResultsTableTest, ClicksOnOneTitleAlternateStartingDescending) {
  table.TitleClick(AverageField);
  EXPECT_EQ(table.ActiveIndex(), "DAvgIdx");
  // Averages are 300 for row 2, 200 for row 3 and 100 for row 1.
  EXPECT_EQ(Order(), (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(table.BoldColumn(), AverageField);
  // A change of order moves the current row to the first one shown.
  EXPECT_EQ(table.Current()->no, 2);
  table.TitleClick(AverageField);
  EXPECT_EQ(table.ActiveIndex(), "AAvgIdx");
  EXPECT_EQ(Order(), (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(table.Current()->no, 1);
  table.TitleClick(AverageField);
  EXPECT_EQ(table.ActiveIndex(), "DAvgIdx");
}

TEST_F(ResultsTableTest, UnsortableTitleDropsTheMarkAndTheNextClickStartsDescending) {
  table.TitleClick(BestField);
  // The signature column has no index, so the rows stay as sorted while the bold mark goes.
  table.TitleClick(SignatureField);
  EXPECT_EQ(table.ActiveIndex(), "DBestIdx");
  EXPECT_EQ(table.BoldColumn(), -1);
  EXPECT_EQ(table.LastClickedColumn(), SignatureField);
  table.TitleClick(BestField);
  EXPECT_EQ(table.ActiveIndex(), "DBestIdx");
  EXPECT_EQ(Order(), (std::vector<int>{3, 2, 1}));
}

TEST_F(ResultsTableTest, TimePerRunSortsWithoutBoldTitle) {
  table.TitleClick(AvgTimePerRunField);
  EXPECT_EQ(table.ActiveIndex(), "DAvgTimePerRunIdx");
  EXPECT_EQ(Order(), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(table.BoldColumn(), -1);
  table.TitleClick(BuildField);
  EXPECT_EQ(Order(), (std::vector<int>{3, 2, 1}));  // reverse alphabetical
}

TEST_F(ResultsTableTest, UpdateFindsTheRowByNumberWhateverTheOrder) {
  table.ActivateIndex("DAvgIdx");
  // Row 1's average goes from 100 to 500, which lifts it from last to first, while its build path
  // stays "/e/base".
  ASSERT_TRUE(table.Update({1, "ignored", 500.0, 600, 400, 3.0, 1.0, true, 9}));
  EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3}));
  const BuildRow* row = table.Current();
  EXPECT_EQ(row->no, 1);
  EXPECT_EQ(row->build, "/e/base");
  EXPECT_EQ(row->signature, 9);
  EXPECT_TRUE(row->failedSig);
  BuildRow missing;
  missing.no = 12;
  EXPECT_FALSE(table.Update(missing));
  std::vector<int> byNumber;
  for (const BuildRow& r : table.RowsByNumber()) byNumber.push_back(r.no);
  EXPECT_EQ(byNumber, (std::vector<int>{1, 2, 3}));
}

TEST_F(ResultsTableTest, EmptyKeepsTheActiveIndexAndTheMark) {
  table.TitleClick(WorstField);
  table.Empty();
  EXPECT_EQ(table.RowCount(), 0u);
  EXPECT_EQ(table.Current(), nullptr);
  EXPECT_EQ(table.ActiveIndex(), "DWorstIdx");
  EXPECT_EQ(table.BoldColumn(), WorstField);
}

TEST_F(ResultsTableTest, UnknownIndexIsRefused) {
  EXPECT_THROW(table.ActivateIndex("DSignatureIdx"), std::invalid_argument);
  EXPECT_NO_THROW(table.ActivateIndex("AStdDevIdx"));
}

}  // namespace
}  // namespace korrimet
