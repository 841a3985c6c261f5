/*
 * Keeps the grid's display order, marks and current row over the builds of a run. A build is
 * reached by index, among the measured ones first and among the chosen engines beyond them; order_
 * maps screen positions to these indices. The current row is remembered by build number, so it
 * follows its build when Reorder sorts again. Marks are stored by build index and need no move.
 */
#include "window/results_grid.h"

#include "report/noise_report.h"

namespace korrimet {
namespace {

const RowMarks kNoMarks;

RowMarks MarksOf(const BuildResult& build) {
  RowMarks marks;
  std::string tests;
  for (int test : OutlierTests(build)) {
    // Test numbers start at 1, runs at index 0.
    const std::int64_t value = build.runs[static_cast<std::size_t>(test - 1)].value;
    // The best or worst value is marked only when an outlier's value equals it.
    marks.best = marks.best || value == build.row.best;
    marks.worst = marks.worst || value == build.row.worst;
    tests += (tests.empty() ? "" : ", ") + std::to_string(test);
  }
  if (!tests.empty()) marks.tip = "An outlier among the build's readings (tests " + tests + ")";
  return marks;
}

}  // namespace

std::vector<BuildResult> UnrunBuilds(const std::vector<std::string>& engines) {
  std::vector<BuildResult> builds;
  for (const std::string& engine : engines)
    builds.push_back({{static_cast<std::int32_t>(builds.size() + 1), engine}, {}});
  return builds;
}

void ResultsGrid::Restart(const std::vector<std::string>& engines) {
  chosen_ = UnrunBuilds(engines);
  marks_.assign(Count(), RowMarks());
  // Build numbers start at 1, so 0 selects no row.
  currentNo_ = 0;
  Reorder();
}

const BuildResult& ResultsGrid::Build(std::size_t index) const {
  return index < builds_.size() ? builds_[index] : chosen_[index];
}

void ResultsGrid::BuildMeasured(int build) {
  const auto b = static_cast<std::size_t>(build - 1);
  marks_[b] = MarksOf(builds_[b]);
  currentNo_ = build;
  Reorder();
}

void ResultsGrid::Reorder() {
  std::vector<const BuildRow*> rows;
  for (std::size_t i = 0; i < Count(); ++i) rows.push_back(&Build(i).row);
  order_ = order_by_.Order(rows);
  marks_.resize(Count());
}

void ResultsGrid::TitleClick(int column) {
  order_by_.TitleClick(column);
  Reorder();
  // The selection moves to the new top row instead of staying with its build.
  currentNo_ = order_.empty() ? 0 : Build(order_.front()).row.no;
}

// The report walks the builds in number order, and the grid shows that order afterwards.
void ResultsGrid::SortByNumber(bool allPairs) {
  order_by_.SortByNumber();
  Reorder();
  // An empty grid gets 1 as well, for which CurrentRow finds no row and gives -1.
  currentNo_ = allPairs && !order_.empty() ? Build(order_.back()).row.no : 1;
}

void ResultsGrid::SelectLast() {
  if (!order_.empty()) currentNo_ = Build(order_.back()).row.no;
}

void ResultsGrid::Select(int position) {
  if (position >= 0 && position < RowCount()) currentNo_ = Row(position).no;
}

// Builds without runs are left out, so positions here can differ from the grid's.
std::vector<BuildRow> ResultsGrid::Rows() const {
  std::vector<BuildRow> rows;
  for (std::size_t i : order_)
    if (!Build(i).runs.empty()) rows.push_back(Build(i).row);
  return rows;
}

const BuildRow& ResultsGrid::Row(int position) const {
  return Build(order_[static_cast<std::size_t>(position)]).row;
}

bool ResultsGrid::Measured(int position) const {
  return !Build(order_[static_cast<std::size_t>(position)]).runs.empty();
}

const RowMarks& ResultsGrid::Marks(int position) const {
  const std::size_t b = order_[static_cast<std::size_t>(position)];
  // A build without stored marks gets the shared empty ones, which outlive the call as the
  // returned reference needs.
  return b < marks_.size() ? marks_[b] : kNoMarks;
}

int ResultsGrid::CurrentRow() const {
  for (int p = 0; p < RowCount(); ++p)
    if (Row(p).no == currentNo_) return p;
  return -1;
}

}  // namespace korrimet
