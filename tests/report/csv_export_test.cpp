#include "report/csv_export.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace korrimet {
namespace {

const FormatSettings kEnglish{".", ","};

ResultsTable ExampleTable() {
  ResultsTable table;
  table.Append(
      {1, "C:\\Engines\\base.exe", 2300000.0, 2351002, 2244870, 12345.6, 17.38, false, 5112345});
  table.Append({2, "C:\\Engines\\new build.exe", 2345678.9, 2399455, 2290011, 11020.4, 17.04, false,
                5112345});
  return table;
}

TEST(CsvExport, WritesTheExampleFile) {
  test::TempDir dir;
  ResultsTable table = ExampleTable();
  DataSetToCSV(table, dir.File("BuildScores.CSV"), '"', ',', kEnglish);
  EXPECT_EQ(test::ReadFile(dir.File("BuildScores.CSV")),
            "No,Build,Average,Best,Worst,\"Std Dev\",AvgTimePerRun,\"Failed Sig\",Signature\r\n"
            "1,C:\\Engines\\base.exe,\"2,300,000.0\",\"2,351,002\",\"2,244,870\",\"12,345.6\","
            "17.38,False,\"5,112,345\"\r\n"
            "2,\"C:\\Engines\\new build.exe\",\"2,345,678.9\",\"2,399,455\",\"2,290,011\","
            "\"11,020.4\",17.04,False,\"5,112,345\"\r\n");
  EXPECT_EQ(table.Current()->no, 2);
}

TEST(CsvExport, FollowsTheActiveOrderAndTheLocale) {
  ResultsTable table = ExampleTable();
  table.TitleClick(AverageField);
  const std::string text = TableToCSV(table, '"', ',', {",", "."});
  EXPECT_NE(text.find("\r\n2,"), std::string::npos);
  EXPECT_LT(text.find("\r\n2,"), text.find("\r\n1,"));
  EXPECT_NE(text.find("\"2.345.678,9\""), std::string::npos) << text;
}

TEST(CsvExport, EmptyTableGivesTheHeaderAlone) {
  EXPECT_EQ(TableToCSV(ResultsTable(), '"', ',', kEnglish),
            "No,Build,Average,Best,Worst,\"Std Dev\",AvgTimePerRun,\"Failed Sig\",Signature\r\n");
}

TEST(CsvExport, QuotingRule) {
  EXPECT_EQ(CsvRow({"a", "b c", "d,e", "say \"hi\"", "", "tab\there", "\xC3\xA9"}, '"', ','),
            "a,\"b c\",\"d,e\",\"say \"\"hi\"\"\",,\"tab\there\",\xC3\xA9");
  EXPECT_EQ(CsvRow({""}, '"', ','), "\"\"");
  EXPECT_EQ(CsvRow({"", ""}, '"', ','), ",");
}

TEST(CsvExport, UnwritableFileIsAnErrorAndTheTableStaysUsable) {
  test::TempDir dir;
  ResultsTable table = ExampleTable();
  EXPECT_THROW(DataSetToCSV(table, dir.File("missing/BuildScores.CSV"), '"', ',', kEnglish),
               std::runtime_error);
  EXPECT_EQ(table.RowCount(), 2u);
  table.Update(1, {}, false);
}

}  // namespace
}  // namespace korrimet
