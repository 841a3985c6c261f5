#pragma once

// The order of the results grid: the sort key that title clicks chose, the title shown bold
// and the last title clicked. The rows themselves are the run's; this only orders them.
#include <cstddef>
#include <optional>
#include <vector>

#include "report/result_fields.h"

namespace korrimet {

// One of the seven sortable fields ("No" to "AvgTimePerRun"), either way.
struct SortKey {
  Field field = NoField;
  bool descending = false;
  bool operator==(const SortKey&) const = default;
};

class TableOrder {
 public:
  // Title click on the grid column at position column (0 to 8, field order). A column
  // clicked for the first time sorts descending, each further click reverses it; "Failed
  // Sig" and "Signature" keep the order and drop the bold title.
  void TitleClick(int column);
  // The report's order: ascending build number, with the "No" title bold.
  void SortByNumber();

  // Indexes into rows in the active order; rows with equal keys keep their order.
  std::vector<std::size_t> Order(const std::vector<const BuildRow*>& rows) const;

  const std::optional<SortKey>& Key() const { return key_; }  // none: the order of the list
  int LastClickedColumn() const { return lastClickedColumn_; }
  int BoldColumn() const { return boldColumn_; }  // -1: no title is bold

 private:
  std::optional<SortKey> key_;
  int lastClickedColumn_ = -1;
  int boldColumn_ = -1;
};

}  // namespace korrimet
