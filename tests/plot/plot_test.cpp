// korrimet-plot as a black box on saved documents: the charts of a run and the forest chart
// of a merge as pictures, the picture report byte for byte, and the errors.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QColor>
#include <QImage>
#include <QXmlStreamReader>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "charts/run_charts.h"
#include "merge/merge_json.h"
#include "picture/jpeg_file.h"
#include "picture/report_image.h"
#include "report/speedup_report.h"
#include "support/fixed_run.h"
#include "support/merge_fixtures.h"
#include "support/temp_dir.h"

namespace korrimet {
namespace {

using test::ReadFile;

struct Result {
  int status;
  std::string err;
};

class PlotTest : public testing::Test {
 protected:
  // Runs the program through the shell inside the test's folder, so relative names in args resolve
  // there. args is pasted in unquoted, which lets one string hold several arguments but leaves
  // callers to quote paths themselves. Each call overwrites out.txt and err.txt, so the returned
  // text belongs to this call alone.
  Result Plot(const std::string& args) {
    const std::string command = "cd '" + dir.Path() + "' && LC_ALL=C '" KORRIMET_PLOT "' " + args +
                                " >out.txt 2>err.txt </dev/null";
    const int raw = std::system(command.c_str());
    // std::system gives a wait status, not the exit code: an exit with 2 arrives as 512 on Linux,
    // and WEXITSTATUS takes the 2 out of it.
    return {WEXITSTATUS(raw), ReadFile(dir.File("err.txt"))};
  }

  // A file that is missing or not a PNG gives a null image rather than an error, so a caller sees
  // it as isNull() or as a size of 0 x 0.
  QImage Png(const std::string& name) {
    return QImage::fromData(QByteArray::fromStdString(ReadFile(dir.File(name))), "PNG");
  }

  // A merge of the three machines of the fixtures, as korrimet-cli merge --json writes it.
  std::string MergeFile() {
    std::string error;
    const auto merge = MergeRuns(
        {test::MergeFixture("a.json"), test::MergeFixture("b.json"), test::MergeFixture("c.json")},
        MergeOptions{Confidence::k99}, error);
    EXPECT_TRUE(merge) << error;
    Write("merged.json", MergeJson(*merge));
    // The name is relative to the test's folder: Plot can take it as it is, while reading it in
    // this process needs dir.File().
    return "merged.json";
  }

  void Write(const std::string& name, const std::string& text) {
    FILE* f = std::fopen(dir.File(name).c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }

  // GoogleTest builds a new fixture for each test, so each one has its own TempDir and finds no
  // pictures drawn by another.
  test::TempDir dir;
};

// The mask drops the alpha byte, so an opaque pixel 0xFFD55E00 is stored as 0xD55E00 and can be
// looked up as a plain RGB number. Only exact colours count: a pixel blended at a smoothed edge is
// another entry.
std::set<QRgb> Colours(const QImage& image) {
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y) & 0xFFFFFF);
  return colours;
}

TEST_F(PlotTest, ARunsThreeChartsAsPngAndSvg) {
  ASSERT_EQ(Plot("'" GOLDEN "/run.json' --chart charts.png").status, 0);
  const QImage png = Png("charts.png");
  EXPECT_EQ(png.size(), QSize(800, 1500));
  const auto colours = Colours(png);
  // Build numbers start at 1, and each build's colour must appear unblended in at least one pixel.
  for (int no = 1; no <= 3; ++no)
    EXPECT_TRUE(colours.count(BuildColour(no).rgb() & 0xFFFFFF)) << "build " << no;

  ASSERT_EQ(Plot("'" GOLDEN "/run.json' --chart charts.svg").status, 0);
  QXmlStreamReader svg(QByteArray::fromStdString(ReadFile(dir.File("charts.svg"))));
  int elements = 0;
  // atEnd() also turns true at malformed XML, so the loop ends either way and hasError() has to be
  // asked afterwards. The count then rules out a well-formed but nearly empty drawing.
  while (!svg.atEnd())
    if (svg.readNext() == QXmlStreamReader::StartElement) ++elements;
  EXPECT_FALSE(svg.hasError()) << svg.errorString().toStdString();
  EXPECT_GT(elements, 100);
}

TEST_F(PlotTest, PictureReportIsTheWindowsPictureOfTheSameRun) {
  ASSERT_EQ(Plot("'" GOLDEN "/run.json' --image report.jpg").status, 0);
  // What the window's "Copy as Image" makes of this run: the golden document was written
  // from it, with the control's pairs, on the fixed machine, by version 1.2.3.
  setenv("LC_ALL", "C", 1);
  const RunResult run = test::FixedRun();
  const ReportRun report = ReportRunOf(run, Confidence::k99, "1.2.3");
  const MachineSnapshot machine = test::FixedMachine();
  // Plot sets LC_ALL=C only for the program it starts. This process needs the same setting before
  // FromEnvironment() is called, or the expected lines could be formatted by another locale than
  // the picture's.
  const auto lines = SpeedupReportLines(report, Confidence::k99,
                                        ComparePairs(report, Confidence::k99, false, machine),
                                        machine, FormatSettings::FromEnvironment());
  // The comparison sits inside EXPECT_TRUE, so a mismatch does not print the bytes of two JPEG
  // files.
  EXPECT_TRUE(ReadFile(dir.File("report.jpg")) == JpegBytes(ReportImage(lines)));
}

TEST_F(PlotTest, AMergesForestChart) {
  const std::string merged = MergeFile();
  const Result drawn = Plot(merged + " --chart forest.png");
  ASSERT_EQ(drawn.status, 0) << drawn.err;
  const QImage png = Png("forest.png");
  EXPECT_EQ(png.width(), 800);
  EXPECT_GE(png.height(), 500);
  const auto colours = Colours(png);
  EXPECT_TRUE(colours.count(0xD55E00));  // the bar on these machines
  EXPECT_TRUE(colours.count(0x009E73));  // the bar for machines like these
  EXPECT_TRUE(colours.count(0x0072B2));  // the machines' bars
  ASSERT_EQ(Plot(merged + " --chart forest.svg").status, 0);
  EXPECT_NE(ReadFile(dir.File("forest.svg")).find("on average over machines like these"),
            std::string::npos);
}

// A merge of more machines than a chart can show is refused, with the limit, and no picture
// of them is begun.
TEST_F(PlotTest, AForestChartOfTooManyMachinesIsRefused) {
  auto merged = nlohmann::json::parse(ReadFile(dir.File(MergeFile())));
  // A reference into merged, so the loop grows the document that is written out below. Its new
  // entries are copies of a machine the merge itself wrote, which leaves their number as the only
  // thing to refuse.
  auto& machines = merged["pairs"][0]["machines"];
  while (machines.size() < 4000) machines.push_back(machines[0]);
  Write("huge.json", merged.dump());
  const Result r = Plot("huge.json --chart forest.png");
  EXPECT_EQ(r.status, 2);
  // The whole error output is compared, so a second message or a warning would fail here too.
  EXPECT_EQ(r.err,
            "--chart: huge.json: a forest chart of 1 pair shows at most 898 machines, not "
            "4000\n");
  EXPECT_FALSE(std::filesystem::exists(dir.File("forest.png")));
}

TEST_F(PlotTest, BadFilesAndOptionsExitWithTwoAndSayWhy) {
  Write("broken.json", "{");
  Write("foreign.json", "[1, 2]");
  Write("schema3.json", R"({"schema": 3, "builds": []})");
  std::string badValue = ReadFile(GOLDEN "/run.json");
  // 16 is the length of the text searched for, and the replacement may be shorter. The edit hits
  // the first such reading in the file, which the expected message places at builds[1].runs[0]. If
  // the golden document no longer held this text, replace() would throw on npos.
  badValue.replace(badValue.find("\"value\": 1100000"), 16, "\"value\": -5");
  Write("bad-value.json", badValue);
  const std::string merged = MergeFile();
  const struct {
    std::string args, error;
  } cases[] = {
      {"missing.json --chart c.png", "missing.json: cannot be read"},
      {"broken.json --chart c.png", "broken.json: not a JSON document"},
      {"foreign.json --chart c.png", "foreign.json: not the JSON document of a korrimet-cli run"},
      {"schema3.json --chart c.png", "schema3.json: schema 3, not 1 to 2"},
      {"bad-value.json --chart c.png",
       "bad-value.json: builds[1].runs[0].value: -5 is not a reading"},
      {"'" GOLDEN "/run.json' --chart c.jpg", "the file name must end in .png or .svg"},
      {"'" GOLDEN "/run.json'", "Nothing to draw: give --chart FILE or --image FILE"},
      {merged + " --image m.jpg", "--image: a merge has no picture report"},
  };
  for (const auto& c : cases) {
    const Result r = Plot(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << c.args << ": " << r.err;
  }
  // The cases that ask for a PNG all name c.png, so one check after the loop shows that none of
  // them left a picture behind.
  EXPECT_FALSE(std::filesystem::exists(dir.File("c.png")));
}

TEST_F(PlotTest, AnUnfinishedRunHasNoPictureReportAndAnUnwritableFileIsAnError) {
  std::string golden = ReadFile(GOLDEN "/run.json");
  // Again 16 characters are replaced, the length of the old text; "false" makes the document one
  // character longer.
  golden.replace(golden.find("\"complete\": true"), 16, "\"complete\": false");
  Write("stopped.json", golden);
  const Result stopped = Plot("stopped.json --image r.jpg");
  EXPECT_EQ(stopped.status, 2);
  EXPECT_NE(stopped.err.find("--image: the picture report needs a complete run"), std::string::npos)
      << stopped.err;
  // Stopped in its last round, before build 3 ran: its charts show every reading.
  auto cut = nlohmann::json::parse(golden);
  // Index 3 is the fourth round. The reading and its run go together to keep the two arrays in
  // step, and rounds drops to 3 because only three rounds are now whole, while the other builds
  // keep their fourth reading.
  cut["builds"][2]["readings"].erase(3);
  cut["builds"][2]["runs"].erase(3);
  cut["rounds"] = 3;
  Write("cut.json", cut.dump());
  const Result charts = Plot("cut.json --chart c.png");
  EXPECT_EQ(charts.status, 0) << charts.err;
  EXPECT_FALSE(Png("c.png").isNull());
  const Result unwritable = Plot("'" GOLDEN "/run.json' --chart no/such/folder/c.png");
  // A file that cannot be written exits with 6, apart from the 2 for documents and options that
  // are refused.
  EXPECT_EQ(unwritable.status, 6);
  EXPECT_NE(unwritable.err.find("no/such/folder/c.png"), std::string::npos) << unwritable.err;
}

}  // namespace
}  // namespace korrimet
