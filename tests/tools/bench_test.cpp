// The bench's command line through the real binary. Every refusal comes
// before the hash tables are set up, so none of these runs a search.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/toolrun.h"

namespace {

TEST(BenchArguments, UsageAndStatus2ForAnythingUnknown) {
  const std::vector<std::vector<std::string>> cases = {
      {"--help"}, {"-h"}, {"searc"}, {"all"}, {"perft", "start"}, {"search", "start", "start"}};
  for (const auto& args : cases) {
    ToolRun run = runTool(QUORVATH_BENCH, args);
    EXPECT_EQ(run.status, 2) << args[0] << "\n" << run.output;
    EXPECT_EQ(run.output.rfind("usage: bench [perft | search [name]]\n", 0), 0u) << run.output;
    EXPECT_NE(run.output.find("signature"), std::string::npos) << "the usage explains the signature";
  }
}

TEST(BenchArguments, UnknownPositionListsTheNames) {
  ToolRun run = runTool(QUORVATH_BENCH, {"search", "italain"});
  EXPECT_EQ(run.status, 2) << run.output;
  EXPECT_NE(run.output.find("no search position named \"italain\""), std::string::npos) << run.output;
  for (const char* name : {" start", " italian", " wac001", " queen_end"}) {
    EXPECT_NE(run.output.find(name), std::string::npos) << name << "\n" << run.output;
  }
  EXPECT_EQ(run.output.find("signature"), std::string::npos) << run.output;
}

}  // namespace
