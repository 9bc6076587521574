#include "interface/xboardsearch.h"

#include "board/output.h"
#include "book/openingbook.h"

int32_t xboardBudget(const Search& s, const BitBoard& game) {
  if (s.analyzing) return kNoTimeLimit;
  if (game.sideToMove != s.computerSide) return kNoTimeLimit;
  switch (s.thinkMode.load()) {
    case ON_CLOCK:
      return clockBudget(s.timeLeft, s.gameMoves->count / 2);
    case FIXED_TIME:
      return fixedMoveBudget(s.moveMillis, s.clockSent, s.timeLeft);
    default:
      return kNoTimeLimit;
  }
}

namespace {
// What a move loses outside the search under the shared clock, as UCI's
// default Move Overhead.
constexpr int32_t kSharedClockOverhead = 30;
}  // namespace

SearchLimits xboardRequest(const Search& s, const BitBoard& game) {
  SearchLimits limits;
  const ThinkMode mode = s.thinkMode;
  // "sd 0" or below still searches one iteration, so there is a move to play.
  if (mode == FIXED_DEPTH) limits.depth = s.maxDepth;
  limits.moveMillis = xboardBudget(s, game);
  if (s.sharedClock && mode == ON_CLOCK && limits.moveMillis != kNoTimeLimit) {
    const MoveTime t = sharedClockMoveTime(s.timeLeft, s.levelIncrementCentis / 100, s.levelMoves,
                                           s.gameMoves->count / 2, kSharedClockOverhead, s.ponderEnabled);
    limits.moveMillis = t.hardMillis;
    limits.softMillis = t.softMillis;
  }
  // The book answers only the engine's own move under the clock or a fixed
  // time; fixed depth, analysis, pondering and test runs always search, so
  // their results do not depend on a book.
  limits.bookAllowed = (mode == ON_CLOCK || mode == FIXED_TIME) && !s.analyzing && !s.pondering && !s.testRunning &&
                       !s.force && game.sideToMove == s.computerSide;
  return limits;
}

Move* bookAnswer(OpeningBook& book, BitBoard* board, const SearchLimits& limits) {
  return limits.bookAllowed ? book.pick(board) : nullptr;
}

void iterationTexts(const Search& s, int16_t score, std::string& line, std::string& info) {
  const float seconds = s.elapsed / 1000.0f;
  info.clear();
  out::appendf(info, "(%.1f)s ", seconds);
  info += "Nodes: " + std::to_string(s.totalNodes()) + " ";
  if (seconds > 0) out::appendf(info, "KNPS: %.0f ", s.totalNodes() / 1000.0f / seconds);
  info += "PV: ";
  line.clear();
  out::appendf(line, "%d %d %d %lld ", s.depth, score, s.elapsed / 10, static_cast<long long>(s.totalNodes()));
  for (const Move& m : s.legalPrincipalLine()) {
    const std::string text = m.toCoordinates();
    line += text + ' ';
    info += text + " ";
  }
  line += '\n';
}

void ThinkingLines::iteration(const Search& s, int16_t score, ScoreBound) {
  std::string line;
  iterationTexts(s, score, line, info_);
  out::write(line);
}

void ThinkingLines::finished(const Search& s, int16_t score, int16_t bestScore) {
  std::string info;
  info.swap(info_);
  if (s.analyzing || s.quit || !s.icsMode || s.board->sideToMove != s.computerSide) return;
  if (score > kMateBound) {
    out::printf("tellics whisper mate in %d\n", (kMateScore - score) / 2 + 1);
  } else if (score < -kMateBound) {
    out::printf("tellics whisper mate in %d\n", (kMateScore + score) / 2 + 1);
  } else {
    out::printf("tellics whisper Depth: %d Value: %.2fs Time: %.1f%s\n", s.completedDepth, bestScore / 100.0f,
                s.clock.elapsed() / 1000.0f, info.c_str());
  }
}

namespace {
// Draw lines start with the Latin-1 one-half sign, byte 0xBD.
void announceDraw(const char* reason) {
  out::printfNoFlush("\xBD-\xBD {%s}\n", reason);
  out::printf("tellics draw\n");
}
}  // namespace

bool announceGameEnd(GameEnd end) {
  switch (end) {
    case GameEnd::kNone:
      return false;
    case GameEnd::kBlackMates:
      out::printf("0-1 {Black mates}\n");
      break;
    case GameEnd::kWhiteMates:
      out::printf("1-0 {White mates}\n");
      break;
    case GameEnd::kStalemate:
      out::printf("\xBD-\xBD {Stalemate}\n");
      break;
    case GameEnd::kFiftyMoves:
      announceDraw("Draw by fifty move rule");
      break;
    case GameEnd::kRepetition:
      announceDraw("Draw by repetition");
      break;
    case GameEnd::kNoMatingMaterial:
      announceDraw("Draw by insufficient material");
      break;
  }
  return true;
}
