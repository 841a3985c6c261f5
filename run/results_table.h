#pragma once

// The results table: one row per build of the latest run, the nine fields with their
// display formats, the fourteen named sort indexes and the ordering of a title click.
// Toolkit-free; the window's grid is a view over it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "run/format_settings.h"

namespace korrimet {

struct BuildRow {
  std::int32_t no = 0;  // place in the engine list, from 1
  std::string build;    // engine path, at most 259 characters
  double average = 0;
  std::int64_t best = 0;
  std::int64_t worst = 0;
  double stdDev = 0;
  double avgTimePerRun = 0;
  bool failedSig = false;
  std::int64_t signature = 0;
};

// The values a later test round rewrites; "Failed Sig" only with signature verification.
struct RowUpdate {
  double average = 0;
  std::int64_t best = 0;
  std::int64_t worst = 0;
  double stdDev = 0;
  double avgTimePerRun = 0;
  bool failedSig = false;
  std::int64_t signature = 0;
};

enum class FieldType { Integer, Text, Double, Largeint, Boolean };

struct FieldDef {
  std::string_view name;
  std::string_view title;  // the grid's column title
  FieldType type;
  int displayWidth;                // characters
  std::string_view displayFormat;  // empty: none
};

enum Field {
  NoField,
  BuildField,
  AverageField,
  BestField,
  WorstField,
  StdDevField,
  AvgTimePerRunField,
  FailedSigField,
  SignatureField,
  FieldCount
};

extern const std::array<FieldDef, FieldCount> kResultFields;

class ResultsTable {
 public:
  static constexpr std::size_t kMaxBuildChars = 259;

  void Empty();
  // Appends a row; it becomes the current row.
  void Append(BuildRow row);
  // Rewrites the row whose "No" is no, whatever the active order, and makes it current.
  // False when there is no such row.
  bool Update(std::int32_t no, const RowUpdate& values, bool verify);

  // Activates a named index ("ANoIdx" ... "DAvgTimePerRunIdx"), or none with an empty name.
  // Throws std::invalid_argument for any other name.
  void ActivateIndex(std::string_view name);
  const std::string& ActiveIndex() const { return activeIndex_; }

  std::size_t RowCount() const { return rows_.size(); }
  // The rows in the active order.
  std::vector<const BuildRow*> Rows() const;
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

// Position of the field named name, matched without regard to case; -1 when none.
int FieldIndex(std::string_view name);

// A field's text as the table gives it: its display format with the user's separators,
// "True" or "False" for "Failed Sig".
std::string DisplayText(const BuildRow& row, int field, const FormatSettings& format);

}  // namespace korrimet
