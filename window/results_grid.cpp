#include "window/results_grid.h"

#include "report/noise_report.h"

namespace korrimet {
namespace {

const RowMarks kNoMarks;

RowMarks MarksOf(const BuildResult& build) {
  RowMarks marks;
  std::string tests;
  for (int test : OutlierTests(build)) {
    const std::int64_t value = build.runs[static_cast<std::size_t>(test - 1)].value;
    marks.best = marks.best || value == build.row.best;
    marks.worst = marks.worst || value == build.row.worst;
    tests += (tests.empty() ? "" : ", ") + std::to_string(test);
  }
  if (!tests.empty()) marks.tip = "An outlier among the build's readings (tests " + tests + ")";
  return marks;
}

}  // namespace

void ResultsGrid::Restart() {
  marks_.assign(builds_.size(), RowMarks());
  currentNo_ = 0;
  Reorder();
}

void ResultsGrid::BuildMeasured(int build) {
  const auto b = static_cast<std::size_t>(build - 1);
  marks_[b] = MarksOf(builds_[b]);
  currentNo_ = build;
  Reorder();
}

void ResultsGrid::Reorder() {
  std::vector<const BuildRow*> rows;
  for (const BuildResult& b : builds_) rows.push_back(&b.row);
  order_ = order_by_.Order(rows);
  marks_.resize(builds_.size());
}

void ResultsGrid::TitleClick(int column) {
  order_by_.TitleClick(column);
  Reorder();
  currentNo_ = order_.empty() ? 0 : builds_[order_.front()].row.no;
}

// The report walks the builds in number order, and the grid shows that order afterwards.
void ResultsGrid::SortByNumber(bool allPairs) {
  order_by_.SortByNumber();
  Reorder();
  currentNo_ = allPairs && !order_.empty() ? builds_[order_.back()].row.no : 1;
}

void ResultsGrid::SelectLast() {
  if (!order_.empty()) currentNo_ = builds_[order_.back()].row.no;
}

void ResultsGrid::Select(int position) {
  if (position >= 0 && position < RowCount()) currentNo_ = Row(position).no;
}

std::vector<BuildRow> ResultsGrid::Rows() const {
  std::vector<BuildRow> rows;
  for (std::size_t i : order_) rows.push_back(builds_[i].row);
  return rows;
}

const BuildRow& ResultsGrid::Row(int position) const {
  return builds_[order_[static_cast<std::size_t>(position)]].row;
}

bool ResultsGrid::Measured(int position) const {
  return !builds_[order_[static_cast<std::size_t>(position)]].runs.empty();
}

const RowMarks& ResultsGrid::Marks(int position) const {
  const std::size_t b = order_[static_cast<std::size_t>(position)];
  return b < marks_.size() ? marks_[b] : kNoMarks;
}

int ResultsGrid::CurrentRow() const {
  for (int p = 0; p < RowCount(); ++p)
    if (Row(p).no == currentNo_) return p;
  return -1;
}

}  // namespace korrimet
