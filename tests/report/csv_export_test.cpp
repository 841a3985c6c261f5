/*
 * Compares the CSV text of a run's table with literal text and with one golden file. Two hand-made
 * rows go through the whole table writer, which fixes the header, the order, the number formats
 * and the CRLF line ends. Single rows go through the row writer to pin down when a field is
 * quoted.
 */
#include "report/csv_export.h"

#include <gtest/gtest.h>

#include "support/fixed_run.h"
#include "support/temp_dir.h"

namespace korrimet {
namespace {

const FormatSettings kEnglish{".", ","};

std::vector<BuildRow> ExampleRows() {
  return {{1, "C:\\Engines\\base.exe", 2300000.0, 2351002, 2244870, 12345.6, 17.38, false, 5112345},
          {2, "C:\\Engines\\new build.exe", 2345678.9, 2399455, 2290011, 11020.4, 17.04, false,
           5112345}};
}

TEST(CsvExport, TheExampleFile) {
  EXPECT_EQ(CsvText(ExampleRows(), '"', ',', kEnglish),
            "No,Build,Average,Best,Worst,\"Std Dev\",AvgTimePerRun,\"Failed Sig\",Signature\r\n"
            "1,C:\\Engines\\base.exe,\"2,300,000.0\",\"2,351,002\",\"2,244,870\",\"12,345.6\","
            "17.38,False,\"5,112,345\"\r\n"
            "2,\"C:\\Engines\\new build.exe\",\"2,345,678.9\",\"2,399,455\",\"2,290,011\","
            "\"11,020.4\",17.04,False,\"5,112,345\"\r\n");
}

TEST(CsvExport, GoldenFileOfAFixedRun) {
  EXPECT_EQ(CsvText(test::FixedRun().Rows(), '"', ',', {".", ""}),
            test::ReadFile(GOLDEN "/run.csv"));
}

// The searches begin at the line break, so they match a row's number and not a digit inside a
// field. With a decimal comma, 2345678.9 becomes 2.345.678,9 and needs quotes.
TEST(CsvExport, RowsInTheOrderGivenAndTheLocale) {
  auto rows = ExampleRows();
  std::swap(rows[0], rows[1]);
  const std::string text = CsvText(rows, '"', ',', {",", "."});
  EXPECT_LT(text.find("\r\n2,"), text.find("\r\n1,"));
  EXPECT_NE(text.find("\"2.345.678,9\""), std::string::npos) << text;
}

TEST(CsvExport, NoRowsGiveTheHeaderAlone) {
  EXPECT_EQ(CsvText({}, '"', ',', kEnglish),
            "No,Build,Average,Best,Worst,\"Std Dev\",AvgTimePerRun,\"Failed Sig\",Signature\r\n");
}

TEST(CsvExport, QuotingRule) {
  EXPECT_EQ(CsvRow({"a", "b c", "d,e", "say \"hi\"", "", "tab\there", "\xC3\xA9"}, '"', ','),
            "a,\"b c\",\"d,e\",\"say \"\"hi\"\"\",,\"tab\there\",\xC3\xA9");
  // A lone empty field is quoted, as the row would otherwise be a blank line.
  EXPECT_EQ(CsvRow({""}, '"', ','), "\"\"");
  EXPECT_EQ(CsvRow({"", ""}, '"', ','), ",");
}

}  // namespace
}  // namespace korrimet
