/*
 * Counts the leaves of the legal move tree and compares them with known totals for standard
 * positions. Each case builds a board from a FEN, keeps a copy, counts, and then demands that the
 * board is back where it started. A second test runs the separate counting tool through a shell
 * and searches its printed text, error messages included.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "moves/movetexts.h"
#include "moves/perft.h"

namespace {

struct PerftCase {
  // Forms the end of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  const char* fen;
  int depth;
  uint64_t leaves;
};

// Named in test output by position and depth (and no padding bytes printed).
void PrintTo(const PerftCase& c, std::ostream* os) { *os << c.name; }

class Perft : public ::testing::TestWithParam<PerftCase> {};

TEST_P(Perft, StandardFigures) {
  const PerftCase& c = GetParam();
  auto board = fenBoard(c.fen);
  ASSERT_TRUE(board) << c.fen;
  auto before = std::make_unique<BitBoard>(*board);
  EXPECT_EQ(perft(board.get(), c.depth), c.leaves) << c.fen;
  EXPECT_TRUE(board->samePosition(*before));
}

const char* kInitial = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const char* kKiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -";

INSTANTIATE_TEST_SUITE_P(
    Positions, Perft,
    ::testing::Values(
        PerftCase{"initial_d4", kInitial, 4, 197281}, PerftCase{"initial_d5", kInitial, 5, 4865609},
        PerftCase{"kiwipete_d3", kKiwipete, 3, 97862}, PerftCase{"kiwipete_d4", kKiwipete, 4, 4085603},
        PerftCase{"pos3_d5", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 5, 674624},
        PerftCase{"pos4_d4", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -", 4, 422333},
        PerftCase{"pos5_d3", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -", 3, 62379},
        PerftCase{"pos6_d3", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P3/P1NP1N2/1PP1QPPP/R4RK1 w - -", 3,
                  81467}),
    [](const ::testing::TestParamInfo<PerftCase>& info) { return std::string(info.param.name); });

std::string run(const std::string& args) {
  // popen reads standard output alone, so the error stream is joined to it.
  std::string command = std::string(QUORVATH_PERFT) + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "";
  std::string output;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
  pclose(pipe);
  return output;
}

TEST(PerftTool, CountsAndDivides) {
  std::string plain = run("3");
  EXPECT_NE(plain.find("leaves: 8902\n"), std::string::npos) << plain;
  EXPECT_NE(plain.find("leaves per second: "), std::string::npos) << plain;

  // After e5d6 the black king has d8, f8, d7 and f7, which makes 4; a captured pawn left on d5
  // would add a fifth reply. The five king moves give 6 each and e5e6 gives 4: 30 + 4 + 4 = 38.
  std::string divided = run("-d \"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1\" 2");
  EXPECT_NE(divided.find("e5d6: 4\n"), std::string::npos) << divided;
  EXPECT_NE(divided.find("e1d1: 6\n"), std::string::npos) << divided;
  EXPECT_NE(divided.find("leaves: 38\n"), std::string::npos) << divided;

  EXPECT_NE(run("\"not a position\" 2").find("Bad FEN"), std::string::npos);
  EXPECT_NE(run("").find("usage"), std::string::npos);
}

}  // namespace
