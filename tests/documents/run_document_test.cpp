// Documents from elsewhere: every value that the comparisons use is checked, and an error
// names the file and the key's path. Each case changes one value of the golden document.
#include "documents/run_document.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/temp_dir.h"

namespace korrimet {
namespace {

using nlohmann::json;

// Feeds ReadRunDocument the text of a stored run document, whole or with something changed, and
// checks either the values read or the exact start of the error. The stored file is parsed anew on
// every call, so a change made for one case cannot reach the next. Refusals mostly go through
// ErrorOf, which expects the read to fail and hands back the message; the name "m2.json" is passed
// along with the text and must head each message.
json Golden() {
  return json::parse(test::ReadFile(GOLDEN "/run.json"));
}

// A document that is wrongly accepted is recorded as a failure but does not stop the test, so the
// caller's comparison of the message still runs.
std::string ErrorOf(const std::string& text) {
  std::string error;
  EXPECT_FALSE(ReadRunDocument(text, "m2.json", error));
  return error;
}

TEST(RunDocument, TheGoldenDocumentIsRead) {
  std::string error;
  const auto run = ReadRunDocument(Golden().dump(), "m2.json", error);
  ASSERT_TRUE(run) << error;
  // Fatal, because the calls below use build numbers, which count from 1 up to 3.
  ASSERT_EQ(run->result.builds.size(), 3u);
  EXPECT_EQ(run->result.Readings(2).size(), 4u);
  EXPECT_FALSE(run->result.Identity(3));
  EXPECT_EQ(run->result.settings.commandLine, "bench 256 4 18 default depth");
}

TEST(RunDocument, OlderDocumentsDoNotSayWhereTheyRan) {
  json doc = Golden();
  for (const char* key : {"node", "slurm_job", "slurm_task"}) doc["machine"].erase(key);
  std::string error;
  const auto run = ReadRunDocument(doc.dump(), "m2.json", error);
  ASSERT_TRUE(run) << error;
  EXPECT_EQ(run->machine.node, "");
  // A missing number reads as an empty optional, which keeps it apart from 0, a valid task number.
  EXPECT_FALSE(run->machine.slurmJob);
  EXPECT_FALSE(run->machine.slurmTask);
}

TEST(RunDocument, BadValuesAreRefusedWithTheKeysPath) {
  const char* const kReading = " is not a reading (a whole number from 1 to 9223372036854775807)";
  // The readings probe type as well as range: 1000.0 is refused although it is whole, since it is
  // written as a floating-point number, and 18446744073709551615 fits an unsigned 64-bit integer
  // but exceeds the signed maximum. Where an expected text stops early, as after "readings[1] (",
  // the rest of the message is left unchecked.
  const struct {
    const char* pointer;  // the value changed, or removed when value is discarded
    json value;
    std::string error;
  } cases[] = {
      {"/builds/1/readings/3", 1.5e300, std::string("builds[1].readings[3]: 1.5e300") + kReading},
      {"/builds/1/readings/3", 1.5, std::string("builds[1].readings[3]: 1.5") + kReading},
      {"/builds/1/readings/3", 1000.0, std::string("builds[1].readings[3]: 1000.0") + kReading},
      {"/builds/0/readings/0", 0, std::string("builds[0].readings[0]: 0") + kReading},
      {"/builds/0/readings/0", -1, std::string("builds[0].readings[0]: -1") + kReading},
      {"/builds/0/readings/0", "12", std::string("builds[0].readings[0]: \"12\"") + kReading},
      {"/builds/0/readings/0", json::parse("18446744073709551615"),
       std::string("builds[0].readings[0]: 18446744073709551615") + kReading},
      {"/builds/2/readings", json::array({1, 2, 3}),
       "builds[2].runs: 4 runs, not 3 as its readings"},
      {"/builds/2/runs/1/value", 1, "builds[2].runs[1].value: 1 is not builds[2].readings[1] ("},
      {"/builds/0/readings", json::array(), "builds[0].readings: no readings"},
      {"/builds/0/readings", json::object(), "builds[0].readings: {} is not an array"},
      {"/builds/0/avg_time_per_run", json(json::value_t::discarded),
       "builds[0].avg_time_per_run: missing"},
      {"/builds/1/no", 1, "builds[1].no: 1 is the number of another build too"},
      {"/builds/1/no", 4, "builds[1].no: 4 is not a build number (a whole number from 1 to 3)"},
      {"/builds/1/build", 7, "builds[1].build: 7 is not a text"},
      {"/builds/0/sha256", "abc",
       "builds[0].sha256: \"abc\" is not a SHA-256 (64 hexadecimal digits) or null"},
      {"/builds", json::array(), "builds: no builds"},
      {"/builds", "all", "builds: \"all\" is not an array"},
      {"/builds/0", json::array({1}), "builds[0]: [1] is not an object"},
      {"/settings/command", json(json::value_t::discarded), "settings.command: missing"},
      {"/settings/perf_token", false, "settings.perf_token: false is not a text"},
      {"/machine", "x", "machine: \"x\" is not an object"},
      {"/machine/node", 3, "machine.node: 3 is not a text"},
      {"/machine/slurm_job", -4, "machine.slurm_job: -4 is not a Slurm number"},
      {"/machine/slurm_task", "7", "machine.slurm_task: \"7\" is not a Slurm number"},
      {"/noise/boost", "yes", "noise.boost: \"yes\" is not true, false or null"},
      {"/started", "yesterday",
       "started: \"yesterday\" is not a time (ISO 8601 UTC, as 2026-12-16T00:41:53Z)"},
      {"/schema", "1", "schema \"1\", not 1 to 2"},
  };
  for (const auto& c : cases) {
    json doc = Golden();
    const json::json_pointer at(c.pointer);
    // A discarded value stands for removal because null can itself be a value in a document. For
    // "/builds/0/avg_time_per_run" the parent is "/builds/0" and the last part is the key to
    // erase, so this works for keys of objects, not for array elements.
    if (c.value.is_discarded())
      doc[at.parent_pointer()].erase(at.back());
    else
      doc[at] = c.value;
    const std::string error = ErrorOf(doc.dump());
    // The 9 is the length of "m2.json: ", so exactly the expected start is compared.
    EXPECT_EQ(error.substr(0, c.error.size() + 9), "m2.json: " + c.error) << c.pointer;
  }
}

TEST(RunDocument, HugeOrDeepDocumentsAreRefusedBeforeTheyAreParsed) {
  std::string big = Golden().dump();
  // Blanks after a JSON value are legal, so size alone is wrong here: the text ends up one byte
  // over the limit. The subtraction is unsigned and needs a golden document no longer than that.
  big += std::string(kMaxDocumentBytes + 1 - big.size(), ' ');
  EXPECT_EQ(ErrorOf(big), "m2.json: over 64 MiB, too large for a run's document");
  const std::string deep = std::string(65, '[') + std::string(65, ']');
  EXPECT_EQ(ErrorOf(deep), "m2.json: nested deeper than 64 levels, not a run's document");
  // 64 levels pass the depth check and fail only at the next one, as an array is not a run's
  // document; together with the 65 above this pins the limit.
  const std::string deepest = std::string(64, '[') + std::string(64, ']');
  EXPECT_EQ(ErrorOf(deepest), "m2.json: not the JSON document of a korrimet-cli run");
  // Brackets inside strings nest nothing.
  json doc = Golden();
  // The text holds a backslash and a quote between the brackets, both escaped by dump(). A scan
  // that took the escaped quote for the string's end would count the 100 braces after it and
  // refuse the document.
  doc["settings"]["command"] = std::string(100, '[') + "\\\"" + std::string(100, '{');
  std::string error;
  EXPECT_TRUE(ReadRunDocument(doc.dump(), "m2.json", error)) << error;
}

}  // namespace
}  // namespace korrimet
