/*
 * Clicks column titles on a TableOrder and checks the row order, the sort key and the bold title
 * that follow. TableOrder keeps the state between clicks, so a result depends on the clicks before
 * it as well as on the last one. It does not move the rows: Order returns positions, which the
 * fixture turns into build numbers.
 */
#include "window/table_order.h"

#include <gtest/gtest.h>

namespace korrimet {
namespace {

class TableOrderTest : public testing::Test {
 protected:
  // The pointers are collected anew at each call because tests replace or edit rows. Order's
  // results are positions in that list, and so in rows too.
  std::vector<int> Sorted() const {
    std::vector<const BuildRow*> pointers;
    for (const BuildRow& row : rows) pointers.push_back(&row);
    std::vector<int> numbers;
    for (std::size_t i : order.Order(pointers)) numbers.push_back(rows[i].no);
    return numbers;
  }
  // The columns rank the builds differently: by average, descending, they come as 2, 3, 1, but by
  // best as 3, 2, 1.
  std::vector<BuildRow> rows = {{1, "/e/base", 100.0, 120, 80, 5.0, 2.5, false, 7},
                                {2, "/e/new", 300.0, 310, 290, 1.0, 1.5, false, 7},
                                {3, "/e/old", 200.0, 400, 10, 9.0, 3.5, false, 7}};
  TableOrder order;
};

TEST_F(TableOrderTest, RowsKeepTheListOrderUntilATitleIsClicked) {
  EXPECT_EQ(Sorted(), (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(order.Key());
  EXPECT_EQ(order.LastClickedColumn(), -1);
  EXPECT_EQ(order.BoldColumn(), -1);
}

// Each case clicks titles in turn and names the order, key and bold title that follow.
TEST_F(TableOrderTest, TitleClicksSortAndMarkTheTitle) {
  struct Case {
    std::vector<int> clicks;
    std::vector<int> sorted;
    // The second member is true for descending, the direction of a first click on a title.
    SortKey key;
    int bold;
  };
  const Case cases[] = {
      {{AverageField}, {2, 3, 1}, {AverageField, true}, AverageField},
      {{AverageField, AverageField}, {1, 3, 2}, {AverageField, false}, AverageField},
      {{AverageField, AverageField, AverageField}, {2, 3, 1}, {AverageField, true}, AverageField},
      // "Signature" keeps the order and drops the mark; the next click starts descending.
      {{BestField, SignatureField}, {3, 2, 1}, {BestField, true}, -1},
      {{BestField, SignatureField, BestField}, {3, 2, 1}, {BestField, true}, BestField},
      // "Avg Time/run" sorts without a bold title; "Build" sorts reverse alphabetical.
      {{AvgTimePerRunField}, {3, 1, 2}, {AvgTimePerRunField, true}, -1},
      {{AvgTimePerRunField, BuildField}, {3, 2, 1}, {BuildField, true}, BuildField},
      {{StdDevField, StdDevField, WorstField}, {2, 1, 3}, {WorstField, true}, WorstField},
  };
  for (const Case& c : cases) {
    // Starts each case without a key; otherwise a click on the column the previous case ended with
    // would reverse its direction.
    TableOrder fresh;
    order = fresh;
    for (int column : c.clicks) order.TitleClick(column);
    SCOPED_TRACE(testing::PrintToString(c.clicks));
    EXPECT_EQ(Sorted(), c.sorted);
    // Ends the test here if there is no key, since the next line dereferences it.
    ASSERT_TRUE(order.Key());
    EXPECT_EQ(*order.Key(), c.key);
    EXPECT_EQ(order.BoldColumn(), c.bold);
    EXPECT_EQ(order.LastClickedColumn(), c.clicks.back());
  }
}

TEST_F(TableOrderTest, TheReportsOrderIsAscendingNumberWithTheNoTitleBold) {
  // Puts the builds in the order 3, 1, 2, so that ascending numbers cannot be mistaken for the
  // list order.
  rows = {rows[2], rows[0], rows[1]};
  order.TitleClick(AverageField);
  order.SortByNumber();
  EXPECT_EQ(Sorted(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(order.BoldColumn(), NoField);
  order.TitleClick(NoField);  // "No" after the report: descending
  EXPECT_EQ(Sorted(), (std::vector<int>{3, 2, 1}));
}

TEST_F(TableOrderTest, EqualKeysKeepTheirListOrder) {
  // Builds 1 and 3 now share the average 100. Build 1 stays ahead of 3 in both directions, so the
  // ascending order 1, 3, 2 is not the descending one reversed, which would be 3, 1, 2.
  rows[2].average = rows[0].average;
  order.TitleClick(AverageField);
  EXPECT_EQ(Sorted(), (std::vector<int>{2, 1, 3}));
  order.TitleClick(AverageField);
  EXPECT_EQ(Sorted(), (std::vector<int>{1, 3, 2}));
}

}  // namespace
}  // namespace korrimet
