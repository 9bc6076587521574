// The UCI front end. The input thread parses the lines and changes the game
// only while no search runs; a "go" raises `thinking`, and the thinking loop
// searches and prints the one "bestmove" of that "go".
#include "interface/uci.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "board/output.h"
#include "book/book.h"
#include "book/bookplaces.h"
#include "interface/interfac.h"
#include "moves/movewords.h"
#include "moves/rules.h"
#include "positions/chessreader.h"
#include "positions/fenstrict.h"
#include "search/search.h"

namespace {

using Words = std::vector<std::string>;

constexpr int64_t kDefaultOverhead = 30;
constexpr int64_t kLargestOverhead = 5000;
constexpr int kSmallestHashSize = 1, kLargestHashSize = 10;
const char* const kStartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";


void infoString(const std::string& text) { out::printf("info string %s\n", text.c_str()); }

Words splitWords(const std::string& line) {
  std::istringstream in(line);
  Words words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::string joined(const Words& words, size_t from, size_t to) {
  std::string text;
  for (size_t i = from; i < to && i < words.size(); ++i) text += (text.empty() ? "" : " ") + words[i];
  return text;
}

std::string lowered(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A whole decimal number, saturated to 64 bits; false for any other text.
bool parseNumber(const std::string& word, int64_t& value) {
  if (word.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(word.c_str(), &end, 10);
  if (end == word.c_str() || *end != '\0') return false;
  value = v;  // strtoll saturates on overflow
  return true;
}

// Raised by the thinking loop right before it prints a search's bestmove,
// cleared by the "go" that starts the next search. A GUI answers a bestmove
// at once, often before the loop has handed the game back.
std::atomic<bool> bestmoveSent{true};

// Is a search running that has not answered yet? Waits out the moment
// between a bestmove and the end of its search.
bool searchRunning() {
  while (theSearch->thinking && bestmoveSent) std::this_thread::yield();
  return theSearch->thinking;
}

// The coordinate text of a move, as UCI writes it.
std::string moveText(const Move& m) {
  char* text = m.toCoordinates();
  std::string s(text);
  delete[] text;
  return s;
}

// The thinking line of an iteration in UCI's shape (on the search's thread).
void uciIterationLine(const Search& s, int16_t score) {
  const long long nodes = static_cast<long long>(s.nodes);
  const long long millis = std::max(s.elapsed, 0);
  std::string line;
  out::appendf(line, "info depth %d score %s time %lld nodes %lld nps %lld pv", s.depth, uciScore(score).c_str(),
               millis, nodes, nodes * 1000 / std::max(millis, 1LL));
  for (const Move& m : s.legalPrincipalLine()) line += " " + moveText(m);
  out::write(line + "\n");
}

// A position a search can start from: one king a side, the side that has
// just moved not in check, no pawn on the first or last rank.
const char* positionFault(BitBoard* b) {
  if (BitBoard::popCount(b->whiteKing) != 1 || BitBoard::popCount(b->blackKing) != 1)
    return "each side needs exactly one king";
  if ((b->whitePawns | b->blackPawns) & (b->rankMask[1] | b->rankMask[8])) return "a pawn on the first or last rank";
  const uint8_t moved = otherColor(b->sideToMove);
  const int8_t king = moved == WHITE ? b->whiteKingSquare : b->blackKingSquare;
  if (attacked(b, static_cast<char>(moved), king)) return "the side not to move is in check";
  return nullptr;
}

// The Hash value of tables of mask + 1 entries: 2^(n - 2) MB for -h n, at least 1.
int megabytesOfTables(int32_t mask) {
  int n = 0;
  while (((int64_t{1} << (13 + n + 1)) - 1) <= mask) ++n;
  return n >= 2 ? 1 << (n - 2) : 1;
}

class UciSession {
 public:
  explicit UciSession(InterfaceX& ui) : ui_(ui), defaultHashMegabytes_(megabytesOfTables(theHash->mask)) {}
  void run();

 private:
  InterfaceX& ui_;
  // The tables the engine started with (-h), whatever Hash sets later.
  const int defaultHashMegabytes_;
  bool positionGiven_ = false;
  bool ownBook_ = true;
  bool ponderOption_ = false;
  int64_t overhead_ = kDefaultOverhead;
  // The running search is a "go ponder" that no "ponderhit" has turned yet.
  bool ponderSearch_ = false;
  // The last "position" was refused: the GUI's position is not the board's.
  bool positionRefused_ = false;
  // The full-move number of the board a "position" set up.
  int moveNumber_ = 1;

  bool readLine(std::string& line);
  bool execute(const Words& words);
  void identify();
  void setOption(const Words& words);
  void setNamedOption(const std::string& name, const std::string& value, bool hasValue);
  void newGame();
  void position(const Words& words);
  void noteRefusedPosition();
  void go(const Words& words);
  void ponderHit();
  void stop();
  void quit();
  bool refuseWhileSearching(const char* command);
};

bool UciSession::readLine(std::string& line) {
  // A line waiting or arriving is read at once: "stop" and "isready" are
  // answered within milliseconds.
  ui_.reader->pauseUnlessPending(10);
  return ui_.reader->readLine(line);
}

void UciSession::run() {
  ui_.book.setNotePrefix("info string ");
  identify();
  std::string line;
  while (readLine(line)) {
    if (!execute(splitWords(line))) return;
  }
  // End of input: a search that ends by itself prints its move first; one
  // that waits for "stop" is stopped.
  while (searchRunning() && !theSearch->pondering) pause10ms();
  quit();
}

// False after "quit". Unknown words before a command are skipped, as the
// protocol asks, and named in one line.
bool UciSession::execute(const Words& words) {
  static const char* const kCommands[] = {"uci",   "isready", "setoption", "ucinewgame", "position", "go",
                                          "stop",  "ponderhit", "quit",    "debug",      "register"};
  size_t first = 0;
  while (first < words.size() &&
         std::none_of(std::begin(kCommands), std::end(kCommands), [&](const char* c) { return words[first] == c; }))
    ++first;
  if (first > 0) infoString("unknown command ignored: " + joined(words, 0, first));
  if (first == words.size()) return true;
  const Words command(words.begin() + first, words.end());
  const std::string& w = command[0];
  if (w == "uci") identify();
  else if (w == "isready") out::printf("readyok\n");
  else if (w == "setoption") setOption(command);
  else if (w == "ucinewgame") newGame();
  else if (w == "position") position(command);
  else if (w == "go") go(command);
  else if (w == "stop") stop();
  else if (w == "ponderhit") ponderHit();
  else if (w == "quit") {
    quit();
    return false;
  }
  // "debug" and "register" need nothing from this engine.
  return true;
}

void UciSession::identify() {
  std::string text;
  out::appendf(text, "id name Quorvath %s\n", QUORVATH_VERSION);
  text += "id author the Quorvath developers\n";
  out::appendf(text, "option name Hash type spin default %d min 1 max %d\n", defaultHashMegabytes_,
               1 << (kLargestHashSize - 2));
  text += "option name Clear Hash type button\n";
  text += "option name Ponder type check default false\n";
  text += "option name OwnBook type check default true\n";
  out::appendf(text, "option name BookFile type string default %s\n", kBookFileName);
  out::appendf(text, "option name Move Overhead type spin default %lld min 0 max %lld\n",
               static_cast<long long>(kDefaultOverhead), static_cast<long long>(kLargestOverhead));
  text += "uciok\n";
  out::write(text);
}

bool UciSession::refuseWhileSearching(const char* command) {
  if (!searchRunning()) return false;
  infoString(std::string(command) + " ignored: a search is running (send stop first)");
  return true;
}

// setoption name <name> [value <value>]; names are compared without case.
void UciSession::setOption(const Words& words) {
  if (refuseWhileSearching("setoption")) return;
  const auto valueAt = std::find(words.begin(), words.end(), "value");
  if (words.size() < 3 || words[1] != "name" || valueAt == words.begin() + 2) {
    infoString("setoption ignored: expected setoption name <id> [value <x>]");
    return;
  }
  const size_t v = static_cast<size_t>(valueAt - words.begin());
  setNamedOption(lowered(joined(words, 2, v)), joined(words, v + 1, words.size()), valueAt != words.end());
}

void UciSession::setNamedOption(const std::string& name, const std::string& value, bool hasValue) {
  const std::string flag = lowered(value);
  const bool isCheck = flag == "true" || flag == "false";
  int64_t number = 0;
  const bool isNumber = parseNumber(value, number);
  if (name == "clear hash") {
    theHash->clear();
  } else if (name == "hash" && isNumber) {
    const int n = hashSizeForMegabytes(number);
    if (!theHash->resize((int32_t{1} << (13 + n)) - 1)) infoString("Hash not changed: not enough memory");
  } else if (name == "ponder" && isCheck) {
    ponderOption_ = flag == "true";
  } else if (name == "ownbook" && isCheck) {
    ownBook_ = flag == "true";
  } else if (name == "bookfile" && hasValue) {
    ui_.chooseBook(bookOfOptionValue(value));
  } else if (name == "move overhead" && isNumber) {
    overhead_ = std::clamp<int64_t>(number, 0, kLargestOverhead);
    if (overhead_ != number) infoString("Move Overhead set to " + std::to_string(overhead_));
  } else {
    infoString("setoption ignored: " + name + (hasValue ? " value " + value : ""));
  }
}

void UciSession::newGame() {
  if (refuseWhileSearching("ucinewgame")) return;
  theSearch->newGame(ui_.board);
  positionGiven_ = false;
}

// position startpos|fen <FEN> [moves m1 m2 ...]: the whole command or nothing.
void UciSession::position(const Words& words) {
  // Until the command proves whole: any refusal leaves the GUI's position
  // and the board apart.
  positionRefused_ = true;
  if (refuseWhileSearching("position")) return;
  const auto movesAt = std::find(words.begin(), words.end(), "moves");
  const size_t m = static_cast<size_t>(movesAt - words.begin());
  const bool startpos = words.size() > 1 && words[1] == "startpos";
  Words fields;
  size_t fenEnd = 2;
  if (startpos) {
    fields = splitWords(kStartFen);
  } else if (words.size() > 1 && words[1] == "fen") {
    fields.assign(words.begin() + 2, movesAt);
    fields.resize(fenWordCount(fields));
    fenEnd += fields.size();
  } else {
    infoString("position ignored: expected startpos or fen");
    return;
  }
  if (fenEnd < m) {
    infoString("position ignored: words after the " + std::string(startpos ? "startpos" : "FEN") +
               " that are not moves: " + joined(words, fenEnd, m));
    return;
  }
  const std::string fen = joined(fields, 0, fields.size());
  std::unique_ptr<BitBoard> start(new BitBoard());
  start->initBoard();
  std::string fault = strictFenFault(fields);
  if (fault.empty() && !setupFromFen(start.get(), fen.c_str())) fault = "not a FEN";
  if (const char* placed = fault.empty() ? positionFault(start.get()) : nullptr) fault = placed;
  if (!fault.empty()) {
    infoString("position ignored: bad FEN (" + fault + "): " + fen);
    return;
  }
  start->plyCount = 0;
  std::unique_ptr<BitBoard> walk(new BitBoard(*start));
  std::vector<Move> moves;
  int moveNumber = fenMoveNumber(fields);
  for (size_t i = m + 1; i < words.size(); ++i) {
    std::unique_ptr<Move> move = legalMoveOfWord(walk.get(), words[i]);
    if (!move) {
      infoString("position ignored: illegal move " + words[i]);
      return;
    }
    if (walk->sideToMove == BLACK) ++moveNumber;
    moves.push_back(*move);
    walk->MakeMove(move.get());
  }
  *ui_.board = *start;
  theSearch->restartRecord();
  for (const Move& move : moves) theSearch->makeMove(new Move(move), ui_.board);
  positionGiven_ = true;
  positionRefused_ = false;
  moveNumber_ = moveNumber;
}

// Each "go" starts here: after a refused "position" the GUI shows another
// position than the one searched, so the go names it.
void UciSession::noteRefusedPosition() {
  if (!positionRefused_) return;
  // Without a position since ucinewgame the board is the start, move 1.
  infoString("the last position command was refused: searching " +
             fenOfBoard(*ui_.board, positionGiven_ ? moveNumber_ : 1));
}

struct GoRequest {
  UciClock clock;
  int64_t moveTime = -1, depth = -1, nodes = -1, mate = -1;
  bool infinite = false, ponder = false;
  bool timed() const { return moveTime >= 0 || clock.timeLeft != INT64_MIN; }
};

// Reads the words of "go"; what it cannot use it names in one line.
GoRequest parseGo(const Words& words, uint8_t side) {
  GoRequest r;
  r.clock.timeLeft = INT64_MIN;
  std::string ignored;
  for (size_t i = 1; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w == "infinite") { r.infinite = true; continue; }
    if (w == "ponder") { r.ponder = true; continue; }
    if (w == "searchmoves") {
      size_t j = i + 1;
      while (j < words.size() && words[j].size() >= 4 && std::isdigit(static_cast<unsigned char>(words[j][1]))) ++j;
      ignored += " " + joined(words, i, j) + " (not supported)";
      i = j - 1;
      continue;
    }
    int64_t value = 0;
    const bool known = w == "wtime" || w == "btime" || w == "winc" || w == "binc" || w == "movestogo" ||
                       w == "movetime" || w == "depth" || w == "nodes" || w == "mate";
    if (!known || i + 1 >= words.size() || !parseNumber(words[i + 1], value)) {
      ignored += " " + w;
      continue;
    }
    ++i;
    const bool mine = (w[0] == 'w') == (side == WHITE);
    if (w == "wtime" || w == "btime") { if (mine) r.clock.timeLeft = value; }
    else if (w == "winc" || w == "binc") { if (mine) r.clock.increment = value; }
    else if (w == "movestogo") r.clock.movesToGo = value;
    else if (w == "movetime") r.moveTime = std::max<int64_t>(value, 0);
    else if (w == "depth") r.depth = value;
    else if (w == "nodes") r.nodes = std::max<int64_t>(value, 1);
    else r.mate = value;
  }
  if (!ignored.empty()) infoString("go ignored:" + ignored);
  return r;
}

// Sets the search's limits for a request; false when it has none and so runs
// until "stop".
bool applyLimits(const GoRequest& r, int64_t overhead) {
  Search* s = theSearch;
  s->nodeLimit = r.nodes > 0 ? r.nodes : 0;
  s->thinkMode = FIXED_DEPTH;
  s->maxDepth = kMaxPly - 1;
  if (r.depth >= 0) {
    if (r.depth < 1 || r.depth > kMaxPly - 1) infoString("depth taken as " + std::to_string(std::clamp<int64_t>(r.depth, 1, kMaxPly - 1)));
    s->maxDepth = static_cast<int32_t>(std::clamp<int64_t>(r.depth, 1, kMaxPly - 1));
  } else if (r.mate > 0) {
    // No proof search: a mate in n is looked for as deep as it reaches.
    s->maxDepth = static_cast<int32_t>(std::clamp<int64_t>(2 * r.mate - 1, 1, kMaxPly - 1));
    infoString("mate is searched as depth " + std::to_string(s->maxDepth.load()));
  }
  if (r.moveTime >= 0) {
    s->moveTime = static_cast<int32_t>(std::clamp<int64_t>(r.moveTime - overhead, 0, INT32_MAX));
    s->thinkMode = FIXED_TIME;
  } else if (r.clock.timeLeft != INT64_MIN) {
    s->moveTime = uciMoveBudget(r.clock);
    s->thinkMode = FIXED_TIME;
  }
  return r.timed() || r.depth >= 0 || r.nodes > 0 || r.mate > 0;
}

void UciSession::go(const Words& words) {
  noteRefusedPosition();
  if (searchRunning()) {
    infoString("go while searching: the running search is stopped first");
    stop();
  }
  if (!positionGiven_) infoString("no position given: searching the current position");
  BitBoard* board = ui_.board;
  GoRequest r = parseGo(words, board->sideToMove);
  r.clock.overhead = overhead_;
  r.clock.ponder = ponderOption_;
  if (countLegalMoves(board) == 0) {
    out::printf("bestmove 0000\n");
    return;
  }
  if (ownBook_ && r.timed() && !r.ponder && !r.infinite) {
    if (Move* bookMove = ui_.book.pick(board)) {
      const std::string text = moveText(*bookMove);
      delete bookMove;
      out::write("info string book move " + text + "\nbestmove " + text + "\n");
      return;
    }
  }
  Search* s = theSearch;
  s->playSideToMove(board);
  const bool limited = applyLimits(r, overhead_);
  ponderSearch_ = r.ponder;
  // Raise pondering first, so the search never starts without it.
  s->pondering = r.ponder || r.infinite || !limited;
  bestmoveSent = false;
  s->stopRequest = false;
  s->thinking = true;
}

void UciSession::ponderHit() {
  if (!searchRunning() || !ponderSearch_) {
    infoString("ponderhit ignored: no ponder search is running");
    return;
  }
  ponderSearch_ = false;
  // The search now keeps to the limits of its "go"; its time counts from there.
  theSearch->pondering = false;
}

// Like StopThinking, but looking every millisecond: the next command, often
// "isready", waits for the bestmove.
void UciSession::stop() {
  theSearch->stopRequest = true;
  while (theSearch->thinking) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void UciSession::quit() {
  stop();
  ui_.running = false;
  theSearch->quit = true;
}

}  // namespace

std::string uciScore(int16_t score) {
  if (score > kMateBound) return "mate " + std::to_string((kMateScore - score + 1) / 2);
  if (score < -kMateBound) return "mate -" + std::to_string((kMateScore + score + 1) / 2);
  return "cp " + std::to_string(score);
}

int hashSizeForMegabytes(int64_t megabytes) {
  int n = 2;
  while (n < kLargestHashSize && (int64_t{1} << (n + 1 - 2)) <= megabytes) ++n;
  return std::clamp(n, kSmallestHashSize, kLargestHashSize);
}

void runUci(InterfaceX& ui) {
  ui.uciMode = true;
  theSearch->iterationReport = uciIterationLine;
  theSearch->newGame(ui.board);
  std::string rest;
  ui.reader->readLine(rest);  // the rest of the "uci" line
  UciSession(ui).run();
}

void uciSearch(InterfaceX& ui) {
  Search* s = theSearch;
  Move best;
  s->Go(&best, ui.board);
  std::vector<Move> line = s->legalPrincipalLine();
  std::string text = "bestmove ";
  if (best.from == 0) {
    // Stopped before the first iteration completed: any legal move will do.
    std::unique_ptr<MoveList> legal(getLegalMoves(s->board));
    if (!legal->Empty()) best = *legal->head->move;
    line.clear();
  }
  text += best.from == 0 ? "0000" : moveText(best);
  if (line.size() >= 2 && moveText(line[0]) == moveText(best)) text += " ponder " + moveText(line[1]);
  bestmoveSent = true;
  out::write(text + "\n");
  s->pondering = false;
  // The last write: it hands the game back to the input thread.
  s->thinking = false;
}
