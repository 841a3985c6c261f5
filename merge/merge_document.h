#pragma once

// The JSON document of a merge (korrimet-cli merge --json) read back, for drawing it.
#include <optional>
#include <string>
#include <vector>

namespace korrimet {

struct MergeDocument {
  struct Interval {
    double speedupPct = 0, lowPct = 0, highPct = 0;
  };
  struct Machine {
    std::string file, processor, node, design;  // node and design empty in older merges
    int rounds = 0;
    Interval speedup;
  };
  // An answer over the machines, with the question it answers: "on these machines", ...
  struct Answer {
    std::string scope;
    Interval interval;
  };
  struct Pair {
    int build = 0, against = 0;     // the speedup is of build over against
    std::string name, againstName;  // as builds go by in the verdict
    std::vector<Machine> machines;
    std::vector<Answer> answers;  // those the machines were enough for, in the merge's order
    std::optional<double> i2;     // the share of the spread between machines beyond chance
  };
  std::string file;  // where it was read from
  std::string command, matchedBy;
  double level = 0;  // of every interval, two-sided
  std::vector<Pair> pairs;
};

// Whether text is a JSON object with the keys that only a merge document has.
bool IsMergeDocument(const std::string& text);

// The document in text, read from file; none with the reason in error when the document
// reader refuses it: not JSON, not a merge document, of another schema, or a value that is
// missing, of the wrong type or out of range (with its key's path).
std::optional<MergeDocument> ReadMergeDocument(const std::string& text, const std::string& file,
                                               std::string& error);

}  // namespace korrimet
