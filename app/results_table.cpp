/*
 * Keeps the rows in the order appended and works out a sorted view on request from the active
 * index name. The current row is held as a build number, not a position, so it survives a change
 * of order. TitleClick and ActivateIndex set the index name, and Rows turns it back into a field
 * and direction. Pointers from Rows and Current lead into rows_, so an Append that reallocates, or
 * Empty, makes them invalid.
 */
#include "app/results_table.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace korrimet {

namespace {

struct IndexDef {
  std::string_view name;
  int field;
  bool descending;
};

// A stem's position is its field number and must match the order of the keys in SortKeys.
constexpr std::array<std::string_view, 7> kIndexStems = {"No",    "Build",  "Avg",          "Best",
                                                         "Worst", "StdDev", "AvgTimePerRun"};

std::string IndexName(int field, bool descending) {
  return (descending ? "D" : "A") + std::string(kIndexStems[field]) + "Idx";
}

// Compares against each name IndexName can build, so "DBestIdx" gives field 3, descending. The
// returned name is a view of the caller's text.
IndexDef FindIndex(std::string_view name) {
  for (int field = 0; field < static_cast<int>(kIndexStems.size()); ++field)
    for (bool descending : {false, true})
      if (IndexName(field, descending) == name) return {name, field, descending};
  throw std::invalid_argument("Index '" + std::string(name) + "' not found");
}

// The sort keys of the seven sortable fields, in field order ("No" to "AvgTimePerRun").
auto SortKeys(const BuildRow& r) {
  return std::tie(r.no, r.build, r.average, r.best, r.worst, r.stdDev, r.avgTimePerRun);
}

// -1, 0 or 1 as a's key of field sorts before, with or after b's.
int CompareField(const BuildRow& a, const BuildRow& b, int field) {
  const auto keysA = SortKeys(a), keysB = SortKeys(b);
  // std::get needs a constant position, so the fold visits each one and only the one equal to
  // field sets the result. Keys 3 and 5 give 0 - 1 = -1.
  int result = 0;
  [&]<std::size_t... F>(std::index_sequence<F...>) {
    ((F == static_cast<std::size_t>(field) ? result = (std::get<F>(keysB) < std::get<F>(keysA)) -
                                                      (std::get<F>(keysA) < std::get<F>(keysB))
                                           : 0),
     ...);
  }
  (std::make_index_sequence<std::tuple_size_v<decltype(keysA)>>{});
  return result;
}

}  // namespace

void ResultsTable::Empty() {
  rows_.clear();
  currentNo_ = 0;
}

void ResultsTable::Append(BuildRow row) {
  currentNo_ = row.no;
  rows_.push_back(std::move(row));
}

bool ResultsTable::Update(const BuildRow& values) {
  auto row = std::find_if(rows_.begin(), rows_.end(), [&](auto& r) { return r.no == values.no; });
  if (row == rows_.end()) return false;
  BuildRow updated = values;
  // The stored name is carried over, so whatever name the caller passed is ignored.
  updated.build = std::move(row->build);
  *row = std::move(updated);
  currentNo_ = values.no;
  return true;
}

void ResultsTable::ActivateIndex(std::string_view name) {
  // Called only for its exception: an unknown name leaves the previous index active.
  if (!name.empty()) FindIndex(name);
  activeIndex_ = name;
}

std::vector<const BuildRow*> ResultsTable::Rows() const {
  std::vector<const BuildRow*> order;
  for (const auto& row : rows_) order.push_back(&row);
  if (activeIndex_.empty()) return order;
  const IndexDef index = FindIndex(activeIndex_);
  // Stable: rows with equal keys keep the order in which they were added.
  std::stable_sort(order.begin(), order.end(), [&](const BuildRow* a, const BuildRow* b) {
    const int c = CompareField(*a, *b, index.field);
    // Both directions compare strictly, so a descending order is not the ascending one reversed:
    // ties stay in the order appended.
    return index.descending ? c > 0 : c < 0;
  });
  return order;
}

std::vector<BuildRow> ResultsTable::RowsByNumber() const {
  std::vector<BuildRow> rows = rows_;
  std::stable_sort(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.no < b.no; });
  return rows;
}

const BuildRow* ResultsTable::Current() const {
  for (const auto& row : rows_)
    if (row.no == currentNo_) return &row;
  return nullptr;
}

void ResultsTable::MoveFirst() {
  const auto order = Rows();
  currentNo_ = order.empty() ? 0 : order.front()->no;
}

void ResultsTable::MoveLast() {
  const auto order = Rows();
  currentNo_ = order.empty() ? 0 : order.back()->no;
}

// A first click on column 3 activates "DBestIdx", a second "ABestIdx", a third "DBestIdx" again.
// Columns 7 and 8 leave the order alone but are remembered, so the next click on column 3 starts
// with descending. Whichever column is clicked, the top row becomes current.
void ResultsTable::TitleClick(int column) {
  // "Avg Time/run" sorts but keeps its normal weight: only the first six titles get bold.
  boldColumn_ = column >= 0 && column <= 5 ? column : -1;
  if (column >= 0 && column <= 6) {
    const std::string ascending = IndexName(column, false);
    const bool reverse = column == lastClickedColumn_ && activeIndex_ == ascending;
    const bool toAscending = column == lastClickedColumn_ && !reverse;
    activeIndex_ = toAscending ? ascending : IndexName(column, true);
  }
  lastClickedColumn_ = column;
  MoveFirst();
}

}  // namespace korrimet
