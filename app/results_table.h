#pragma once

// The window's results table: one row per build of the latest run, the fourteen named sort
// indexes and the ordering of a title click, with the current row. Toolkit-free; the grid is
// a view over it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "report/result_fields.h"

namespace korrimet {

class ResultsTable {
 public:
  void Empty();
  // Appends a row; it becomes the current row.
  void Append(BuildRow row);
  // Rewrites every field but "No" and "Build" of the row whose "No" is row.no, whatever the
  // active order, and makes it current. False when there is no such row.
  bool Update(const BuildRow& row);

  // Activates a named index ("ANoIdx" ... "DAvgTimePerRunIdx"), or none with an empty name.
  // Throws std::invalid_argument for any other name.
  void ActivateIndex(std::string_view name);
  const std::string& ActiveIndex() const { return activeIndex_; }

  std::size_t RowCount() const { return rows_.size(); }
  // The rows in the active order.
  std::vector<const BuildRow*> Rows() const;
  // The rows in ascending build number, whatever the active order.
  std::vector<BuildRow> RowsByNumber() const;
  const BuildRow* Current() const;  // null when the table is empty
  void MoveFirst();
  void MoveLast();

  // Title click on the grid column at position column (0 to 8, field order).
  void TitleClick(int column);
  int LastClickedColumn() const { return lastClickedColumn_; }
  int BoldColumn() const { return boldColumn_; }  // -1: no title is bold

 private:
  std::vector<BuildRow> rows_;  // in the order appended
  std::string activeIndex_;
  std::int32_t currentNo_ = 0;
  int lastClickedColumn_ = -1;
  int boldColumn_ = -1;
};

}  // namespace korrimet
