/*
 * Keeps the result rows in the order added and sorts them only when they are asked for, through
 * pointers, so the stored order never changes. The active index is held as a name that Rows
 * resolves anew on each call. The current row is remembered by its number rather than its
 * position, so it stays the same row when the sorting changes.
 */
#include "run/results_table.h"

#include <algorithm>
#include <stdexcept>

#include "run/number_format.h"
#include "run/text.h"

namespace korrimet {

// An entry's position is its field number: FieldIndex returns it and DisplayText finds the pattern
// by it. Entries must therefore stand in the order of the field constants.
const std::array<FieldDef, FieldCount> kResultFields = {{
    {"No", "No", FieldType::Integer, 10, ""},
    {"Build", "Build", FieldType::Text, 259, ""},
    {"Average", "Average", FieldType::Double, 15, "#,###.0"},
    {"Best", "Best", FieldType::Largeint, 14, "#,###"},
    {"Worst", "Worst", FieldType::Largeint, 14, "#,###"},
    {"Std Dev", "Std Dev", FieldType::Double, 10, "#,###.0"},
    {"AvgTimePerRun", "Avg Time/run", FieldType::Double, 10, "#,###.00"},
    {"Failed Sig", "Failed Sig", FieldType::Boolean, 8, ""},
    {"Signature", "Signature", FieldType::Largeint, 15, "#,###"},
}};

namespace {

struct IndexDef {
  std::string_view name;
  int field;
  bool descending;
};

// In field order, so that a field number picks its stem. The stems differ from the field names in
// places ("Avg", "StdDev"), and the last two fields have none and cannot be sorted by.
constexpr std::array<std::string_view, 7> kIndexStems = {"No",    "Build",  "Avg",          "Best",
                                                         "Worst", "StdDev", "AvgTimePerRun"};

// The field must be below 7. Field 2 gives "AAvgIdx" ascending and "DAvgIdx" descending.
std::string IndexName(int field, bool descending) {
  return (descending ? "D" : "A") + std::string(kIndexStems[field]) + "Idx";
}

// Compares against each name that IndexName can build, case included. The result's name is a view
// of the caller's text and must not outlive it.
IndexDef FindIndex(std::string_view name) {
  for (int field = 0; field < static_cast<int>(kIndexStems.size()); ++field)
    for (bool descending : {false, true})
      if (IndexName(field, descending) == name) return {name, field, descending};
  throw std::invalid_argument("Index '" + std::string(name) + "' not found");
}

template <typename T>
int Compare(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

int CompareField(const BuildRow& a, const BuildRow& b, int field) {
  switch (field) {
    case NoField:
      return Compare(a.no, b.no);
    case BuildField:
      return Compare(a.build, b.build);
    case AverageField:
      return Compare(a.average, b.average);
    case BestField:
      return Compare(a.best, b.best);
    case WorstField:
      return Compare(a.worst, b.worst);
    case StdDevField:
      return Compare(a.stdDev, b.stdDev);
    case AvgTimePerRunField:
      return Compare(a.avgTimePerRun, b.avgTimePerRun);
    default:
      return 0;
  }
}

// Changes ASCII letters only, whatever the locale.
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

void ResultsTable::Empty() {
  rows_.clear();
  currentNo_ = 0;
}

void ResultsTable::Append(BuildRow row) {
  row.build = CutToCharacters(std::move(row.build), kMaxBuildChars);
  // The row just added becomes the current one.
  currentNo_ = row.no;
  rows_.push_back(std::move(row));
}

// An unknown number changes nothing, not even the current row.
bool ResultsTable::Update(std::int32_t no, const RowUpdate& values, bool verify) {
  auto row = std::find_if(rows_.begin(), rows_.end(), [no](auto& r) { return r.no == no; });
  if (row == rows_.end()) return false;
  row->average = values.average;
  row->best = values.best;
  row->worst = values.worst;
  row->stdDev = values.stdDev;
  row->avgTimePerRun = values.avgTimePerRun;
  row->signature = values.signature;
  // Without verification the row keeps the flag it had.
  if (verify) row->failedSig = values.failedSig;
  currentNo_ = no;
  return true;
}

void ResultsTable::ActivateIndex(std::string_view name) {
  // Called only for its exception: an unknown name throws before the assignment, so the previous
  // index stays active. An empty name returns to the order of adding.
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
    // Equal keys give false in both directions, as stable_sort requires; merely negating the
    // ascending test would break that.
    const int c = CompareField(*a, *b, index.field);
    return index.descending ? c > 0 : c < 0;
  });
  return order;
}

// A current number of 0 stands for no row, which holds as long as no row is numbered 0.
const BuildRow* ResultsTable::Current() const {
  for (const auto& row : rows_)
    if (row.no == currentNo_) return &row;
  return nullptr;
}

// First in the active sort order, which need not be the row added first.
void ResultsTable::MoveFirst() {
  const auto order = Rows();
  currentNo_ = order.empty() ? 0 : order.front()->no;
}

void ResultsTable::MoveLast() {
  const auto order = Rows();
  currentNo_ = order.empty() ? 0 : order.back()->no;
}

void ResultsTable::TitleClick(int column) {
  // "Avg Time/run" sorts but keeps its normal weight: only the first six titles get bold.
  boldColumn_ = column >= 0 && column <= 5 ? column : -1;
  if (column >= 0 && column <= 6) {
    const std::string ascending = IndexName(column, false);
    // A first click on a column sorts descending, and further clicks on it alternate: three clicks
    // on column 3 give "DBestIdx", "ABestIdx", "DBestIdx".
    const bool reverse = column == lastClickedColumn_ && activeIndex_ == ascending;
    const bool toAscending = column == lastClickedColumn_ && !reverse;
    activeIndex_ = toAscending ? ascending : IndexName(column, true);
  }
  // Columns that cannot be sorted are remembered too, so after a click on column 7 the next click
  // on column 3 starts at descending again.
  lastClickedColumn_ = column;
  MoveFirst();
}

int FieldIndex(std::string_view name) {
  for (int i = 0; i < FieldCount; ++i) {
    const auto& field = kResultFields[i].name;
    // The sizes must be compared first, since equal reads as many characters of name as the field
    // has.
    if (field.size() == name.size() &&
        std::equal(field.begin(), field.end(), name.begin(),
                   [](char a, char b) { return Lower(a) == Lower(b); }))
      return i;
  }
  return -1;
}

std::string DisplayText(const BuildRow& row, int field, const FormatSettings& format) {
  // The number, text and flag fields have an empty pattern and are written without it.
  const std::string_view pattern = kResultFields[field].displayFormat;
  switch (field) {
    case NoField:
      return std::to_string(row.no);
    case BuildField:
      return row.build;
    case AverageField:
      return FormatNumber(pattern, row.average, format);
    case BestField:
      return FormatNumber(pattern, row.best, format);
    case WorstField:
      return FormatNumber(pattern, row.worst, format);
    case StdDevField:
      return FormatNumber(pattern, row.stdDev, format);
    case AvgTimePerRunField:
      return FormatNumber(pattern, row.avgTimePerRun, format);
    case FailedSigField:
      return row.failedSig ? "True" : "False";
    case SignatureField:
      return FormatNumber(pattern, row.signature, format);
    default:
      throw std::out_of_range("no field at position " + std::to_string(field));
  }
}

}  // namespace korrimet
