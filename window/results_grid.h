#pragma once

// The results grid's rows: the run's builds in the order the titles chose, the outlier marks
// of each and the current row. Every chosen engine keeps a row, also when the run ended
// before its build ran. The current row is kept as a build number, so that it stays with its
// build when the rows move.
#include <algorithm>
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

// The chosen engines before their builds have run: numbers and paths, without figures.
std::vector<BuildResult> UnrunBuilds(const std::vector<std::string>& engines);

class ResultsGrid {
 public:
  // The builds are the run's, which the presenter keeps and rewrites in place.
  explicit ResultsGrid(const std::vector<BuildResult>& builds) : builds_(builds) {}

  // A new run of these engines: each listed, none marked or current yet.
  void Restart(const std::vector<std::string>& engines);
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

  // The rows of the builds that ran, as the grid shows them: what the CSV file holds.
  std::vector<BuildRow> Rows() const;
  int RowCount() const { return static_cast<int>(order_.size()); }
  const BuildRow& Row(int position) const;
  bool Measured(int position) const;  // false: a chosen engine that has not run yet
  const RowMarks& Marks(int position) const;
  int CurrentRow() const;  // -1: none
  const TableOrder& Order() const { return order_by_; }

 private:
  // The run's build at index, or the chosen engine's row where the run has none.
  const BuildResult& Build(std::size_t index) const;
  std::size_t Count() const { return std::max(builds_.size(), chosen_.size()); }

  const std::vector<BuildResult>& builds_;
  std::vector<BuildResult> chosen_;
  TableOrder order_by_;
  std::vector<std::size_t> order_;  // build indexes, in the grid's order
  std::int32_t currentNo_ = 0;
  std::vector<RowMarks> marks_;  // by build index
};

}  // namespace korrimet
