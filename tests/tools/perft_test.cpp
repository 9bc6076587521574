// The perft tool's command line through the real binary: every wrong
// argument is named, with status 2.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/toolrun.h"

namespace {

// Only the first line of the usage, searched for as a substring, so the explanations after it can
// change freely.
const char kUsage[] = "usage: perft [-d] [\"<fen>\"] depth\n";

// One command line the tool must refuse, and a piece of text its output must contain.
struct Refusal {
  std::vector<std::string> args;
  const char* says;
};

TEST(PerftArguments, RefusalsNameTheFaultWithStatus2) {
  // The last three are well-formed but break a rule: no kings, two black kings, and White to move
  // while the rook on a1 already attacks the king on a8.
  const Refusal cases[] = {
      {{}, kUsage},
      {{"--help"}, kUsage},
      {{"-d"}, kUsage},
      {{"1", "2", "3"}, kUsage},
      {{"x"}, "perft: bad depth \"x\": a whole number from 0 to 20 is expected"},
      {{"-d", "-1"}, "bad depth \"-1\""},
      {{"21"}, "bad depth \"21\""},
      {{"3x"}, "bad depth \"3x\""},
      {{"not a position", "2"}, "Bad FEN \"not a position\": placement, side to move"},
      {{"8/8/8/8/8/8/8/8 w - -", "1"}, "each side needs exactly one king"},
      {{"k1k5/8/8/8/8/8/8/K7 w - -", "1"}, "each side needs exactly one king"},
      {{"k7/8/8/8/8/8/8/RK6 w - -", "1"}, "the side not to move is in check"},
  };
  for (const Refusal& c : cases) {
    ToolRun run = runTool(QUORVATH_PERFT, c.args);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    // A refused command must not print a count as well.
    EXPECT_EQ(run.output.find("leaves: "), std::string::npos) << run.output;
  }
}

TEST(PerftArguments, UsageExplainsDivideAndAgreesWithTheReadme) {
  ToolRun run = runTool(QUORVATH_PERFT, {"--help"});
  EXPECT_NE(run.output.find("-d   divide"), std::string::npos) << run.output;
  // If the README cannot be opened the text stays empty and the check below fails.
  std::ifstream readme(std::string(QUORVATH_SOURCE_DIR) + "/README.md");
  std::stringstream text;
  text << readme.rdbuf();
  EXPECT_NE(text.str().find("build/perft [-d] [\"<fen>\"] depth"), std::string::npos);
}

// The rook position refused above, now with Black to move. The rook covers a7, so the king on a8
// has only b8 and b7: two leaves.
TEST(PerftArguments, TheSideToMoveMayBeInCheck) {
  ToolRun run = runTool(QUORVATH_PERFT, {"k7/8/8/8/8/8/8/RK6 b - -", "1"});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("leaves: 2\n"), std::string::npos) << run.output;
}

// The result and nothing before it: no hash-table sizes, which a perft
// tool has no use for, with or without divide.
TEST(PerftOutput, PrintsOnlyTheCountsAndTheTime) {
  // Without a FEN the count starts from the initial position, which has 8902 leaves at depth 3.
  const struct {
    std::vector<std::string> args;
    const char* starts;
  } cases[] = {
      {{"3"}, "leaves: 8902\nseconds: "},
      {{"-d", "1"}, "b1a3: 1\n"},
  };
  for (const auto& c : cases) {
    ToolRun run = runTool(QUORVATH_PERFT, c.args);
    EXPECT_EQ(run.status, 0) << run.output;
    // rfind with position 0 matches only at the very start, so anything printed ahead of the
    // result fails the test.
    EXPECT_EQ(run.output.rfind(c.starts, 0), 0u) << run.output;
    EXPECT_EQ(run.output.find("Hashsize"), std::string::npos) << run.output;
  }
}

}  // namespace
