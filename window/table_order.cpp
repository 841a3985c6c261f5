#include "window/table_order.h"

#include <algorithm>
#include <numeric>
#include <tuple>
#include <utility>

namespace korrimet {
namespace {

// The sort keys of the seven sortable fields, in field order ("No" to "AvgTimePerRun").
auto SortKeys(const BuildRow& r) {
  return std::tie(r.no, r.build, r.average, r.best, r.worst, r.stdDev, r.avgTimePerRun);
}

constexpr int kSortableFields = std::tuple_size_v<decltype(SortKeys(std::declval<BuildRow&>()))>;

// -1, 0 or 1 as a's key of field sorts before, with or after b's.
int CompareField(const BuildRow& a, const BuildRow& b, int field) {
  const auto keysA = SortKeys(a), keysB = SortKeys(b);
  int result = 0;
  [&]<std::size_t... F>(std::index_sequence<F...>) {
    ((F == static_cast<std::size_t>(field) ? result = (std::get<F>(keysB) < std::get<F>(keysA)) -
                                                      (std::get<F>(keysA) < std::get<F>(keysB))
                                           : 0),
     ...);
  }
  (std::make_index_sequence<kSortableFields>{});
  return result;
}

}  // namespace

void TableOrder::TitleClick(int column) {
  // "Avg Time/run" sorts but keeps its normal weight: only the first six titles get bold.
  boldColumn_ = column >= 0 && column <= 5 ? column : -1;
  if (column >= 0 && column < kSortableFields) {
    const bool toAscending =
        column == lastClickedColumn_ && key_ && key_->field == column && key_->descending;
    key_ = SortKey{static_cast<Field>(column), !toAscending};
  }
  lastClickedColumn_ = column;
}

void TableOrder::SortByNumber() {
  TitleClick(NoField);
  key_ = SortKey{NoField, false};
}

std::vector<std::size_t> TableOrder::Order(const std::vector<const BuildRow*>& rows) const {
  std::vector<std::size_t> order(rows.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  if (!key_) return order;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const int c = CompareField(*rows[a], *rows[b], key_->field);
    return key_->descending ? c > 0 : c < 0;
  });
  return order;
}

}  // namespace korrimet
