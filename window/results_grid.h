#pragma once

// The results grid's rows: the run's builds in the order the titles chose, the outlier marks
// of each and the current row. The current row is kept as a build number, so that it stays
// with its build when the rows move.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "run/run_result.h"
#include "window/table_order.h"

namespace korrimet {

// The cell marks of a row: its best or worst reading an outlier among the build's.
struct RowMarks {
  bool best = false, worst = false;
  std::string tip;  // "An outlier among the build's readings (tests 7, 19)"
};

class ResultsGrid {
 public:
  // The builds are the run's, which the presenter keeps and rewrites in place.
  explicit ResultsGrid(const std::vector<BuildResult>& builds) : builds_(builds) {}

  // A new run: its builds listed, none marked or current yet.
  void Restart();
  // Build number build has a new reading: its marks anew, and it is the current row.
  void BuildMeasured(int build);
  // The builds changed: sorted again by the key chosen.
  void Reorder();
  // A title was clicked: sorted by its column, the first row current.
  void TitleClick(int column);
  // The report's order, with build 1 current, or the last build when all pairs are compared.
  void SortByNumber(bool allPairs);
  void SelectLast();
  void Select(int position);

  // The rows as the grid shows them.
  std::vector<BuildRow> Rows() const;
  int RowCount() const { return static_cast<int>(order_.size()); }
  const BuildRow& Row(int position) const;
  bool Measured(int position) const;  // false: a chosen engine that has not run yet
  const RowMarks& Marks(int position) const;
  int CurrentRow() const;  // -1: none
  const TableOrder& Order() const { return order_by_; }

 private:
  const std::vector<BuildResult>& builds_;
  TableOrder order_by_;
  std::vector<std::size_t> order_;  // indexes into builds_, in the grid's order
  std::int32_t currentNo_ = 0;
  std::vector<RowMarks> marks_;  // by index into builds_
};

}  // namespace korrimet
