// The UCI front end. The input thread parses the lines and changes the game
// only while no search runs; a "go" hands its request to the session's own
// search thread, which searches and prints the one "bestmove" of that "go".
#include "interface/uci.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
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
#include "interface/xboardsearch.h"
#include "moves/movewords.h"
#include "moves/rules.h"
#include "positions/chessreader.h"
#include "positions/fenstrict.h"
#include "search/legalline.h"
#include "search/search.h"

namespace {

using Words = std::vector<std::string>;

constexpr int64_t kDefaultOverhead = 30;
constexpr int64_t kLargestOverhead = 5000;
constexpr int64_t kMostLines = 32;
// The search of a "go" that gives only the other side's clock.
constexpr int64_t kNoClockMillis = 1000;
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

std::string moveText(const Move& m) { return m.toCoordinates(); }

// The longest line an info line or the ponder move is taken from.
constexpr size_t kLongestLine = 2 * kMaxPly;

// A line as UCI shows it: the search's line completed from the table, or,
// when the search has none, the move it would answer with.
std::vector<Move> shownLine(const Search& s, const std::vector<Move>& line) {
  std::vector<Move> shown = lineByTable(*s.board, line, kLongestLine);
  if (!shown.empty()) return shown;
  std::unique_ptr<MoveList> legal(getLegalMoves(s.board));
  for (MoveNode* n = legal->head; n; n = n->next)
    if (!s.rootFiltered || s.rootFilter.allows(*n->move)) return lineByTable(*s.board, {*n->move}, kLongestLine);
  return shown;
}

// Info lines in UCI's shape, on the search's thread.
class UciLines : public SearchListener {
 public:
  void iteration(const Search& s, int16_t score, ScoreBound bound) override {
    out::write(infoLine(s, 0, score, bound, s.legalPrincipalLine()));
  }
  void lines(const Search& s, const std::vector<RootLine>& lines) override {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i)
      text += infoLine(s, static_cast<int>(i + 1), lines[i].score, lines[i].bound, lines[i].moves);
    out::write(text);
  }

 private:
  // `multipv` 0 for a search of one line, which does not name it.
  static std::string infoLine(const Search& s, int multipv, int16_t score, ScoreBound bound,
                              const std::vector<Move>& moves) {
    const long long nodes = static_cast<long long>(s.totalNodes());
    const long long millis = std::max(s.elapsed, 0);
    std::string line;
    const char* boundText = bound == ScoreBound::kUpper ? " upperbound" : bound == ScoreBound::kLower ? " lowerbound" : "";
    out::appendf(line, "info depth %d", s.depth);
    if (multipv > 0) out::appendf(line, " multipv %d", multipv);
    out::appendf(line, " score %s%s time %lld nodes %lld nps %lld pv", uciScore(score).c_str(), boundText, millis,
                 nodes, nodes * 1000 / std::max(millis, 1LL));
    for (const Move& m : shownLine(s, moves)) line += " " + moveText(m);
    return line + "\n";
  }
};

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

// The session's search thread: one search per "go", each ending with its
// bestmove. Parked between searches, so that a "go" starts at once.
class UciSearcher {
 public:
  // Returns the answer, which the thread prints as its last act.
  using Job = std::function<std::string()>;
  UciSearcher() : thread_([this] { loop(); }) {}
  ~UciSearcher() {
    {
      std::lock_guard<std::mutex> guard(lock_);
      ending_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  // Busy from here until the job has printed its bestmove.
  void start(Job job) {
    {
      std::lock_guard<std::mutex> guard(lock_);
      job_ = std::move(job);
      busy_ = true;
    }
    wake_.notify_all();
  }
  // A GUI answers a bestmove at once, often before the thread is parked
  // again: once the answer is out, that moment is waited out.
  bool busy() {
    std::unique_lock<std::mutex> guard(lock_);
    if (answered_) wake_.wait(guard, [this] { return !busy_; });
    return busy_;
  }
  void waitIdle() {
    std::unique_lock<std::mutex> guard(lock_);
    wake_.wait(guard, [this] { return !busy_; });
  }

 private:
  void loop() {
    std::unique_lock<std::mutex> guard(lock_);
    for (;;) {
      wake_.wait(guard, [this] { return ending_ || job_; });
      if (!job_) return;
      Job job = std::move(job_);
      job_ = nullptr;
      guard.unlock();
      const std::string answer = job();
      guard.lock();
      answered_ = true;
      guard.unlock();
      out::write(answer);
      guard.lock();
      busy_ = answered_ = false;
      wake_.notify_all();
    }
  }

  std::mutex lock_;
  std::condition_variable wake_;
  Job job_;
  bool busy_ = false, answered_ = false, ending_ = false;
  std::thread thread_;
};

// What one "go" asks for, read from its words.
struct GoRequest {
  SearchLimits limits;
  std::optional<int64_t> clockLeft, increment, movesToGo, moveTime, depth, nodes, mate;
  bool infinite = false, ponder = false;
  // The words after "searchmoves" that look like moves.
  Words searchMoves;
  // Limits of a game on a clock, the one kind of "go" the book may answer.
  bool onClockOnly() const {
    return clockLeft && !moveTime && !depth && !nodes && !mate && !infinite && !ponder && searchMoves.empty();
  }
};

// The words of "go"; those from the fourth on take a number.
const char* const kGoWords[] = {"infinite", "ponder", "searchmoves", "wtime", "btime", "winc",
                                "binc",     "movestogo", "movetime", "depth", "nodes", "mate"};

// Reads the words of "go"; what it cannot use it names in one line.
GoRequest parseGo(const Words& words, uint8_t side) {
  GoRequest r;
  std::string ignored;
  // A limit word whose number is missing or no number.
  bool badLimit = false;
  bool otherClock = false;
  for (size_t i = 1; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w == "infinite") { r.infinite = true; continue; }
    if (w == "ponder") { r.ponder = true; continue; }
    if (w == "searchmoves") {
      // Its moves run up to the next word of "go".
      size_t j = i + 1;
      while (j < words.size() && std::none_of(std::begin(kGoWords), std::end(kGoWords),
                                               [&](const char* g) { return words[j] == g; }))
        ++j;
      r.searchMoves.insert(r.searchMoves.end(), words.begin() + static_cast<long>(i + 1), words.begin() + static_cast<long>(j));
      i = j - 1;
      continue;
    }
    int64_t value = 0;
    const bool known = std::any_of(std::begin(kGoWords) + 3, std::end(kGoWords), [&](const char* g) { return w == g; });
    if (!known || i + 1 >= words.size() || !parseNumber(words[i + 1], value)) {
      ignored += " " + w;
      badLimit = badLimit || known;
      continue;
    }
    ++i;
    const bool mine = (w[0] == 'w') == (side == WHITE);
    if (w == "wtime" || w == "btime") {
      if (mine) r.clockLeft = value;
      else otherClock = true;
    } else if (w == "winc" || w == "binc") {
      if (mine) r.increment = value;
    } else if (w == "movestogo") r.movesToGo = value;
    else if (w == "movetime") r.moveTime = value;
    else if (w == "depth") r.depth = value;
    else if (w == "nodes") r.nodes = value;
    else r.mate = value;
  }
  if (!ignored.empty()) infoString("go ignored:" + ignored);
  const bool limitLeft = r.clockLeft || r.moveTime || r.depth || r.nodes || r.mate || r.infinite || r.ponder;
  if (!limitLeft && (otherClock || badLimit)) {
    // The GUI meant a limit it did not give in a form that can be used: a
    // short search rather than one that waits for a stop.
    infoString(std::string(otherClock ? "no clock given for the side to move" : "no usable limit") + ": searching " +
               std::to_string(kNoClockMillis) + " ms");
    r.moveTime = kNoClockMillis;
  }
  if (r.clockLeft && *r.clockLeft <= 0)
    infoString("the clock of the side to move is at " + std::to_string(*r.clockLeft) + " ms: answering at once");
  return r;
}

// The request's limits: every one given holds. False when it has none and
// so runs until "stop".
bool applyLimits(GoRequest& r, int64_t overhead, bool ponderOption) {
  SearchLimits& l = r.limits;
  const auto depthTaken = [](int64_t d) { return static_cast<int32_t>(std::clamp<int64_t>(d, 1, kMaxPly - 1)); };
  if (r.depth) {
    l.depth = depthTaken(*r.depth);
    if (l.depth != *r.depth) infoString("depth taken as " + std::to_string(l.depth));
  }
  if (r.mate) {
    // No proof search: a mate in n is looked for as deep as it reaches, and
    // any mate found ends the search.
    l.depth = std::min(l.depth, depthTaken(2 * std::clamp<int64_t>(*r.mate, 1, kMaxPly) - 1));
    if (*r.mate <= 0)
      infoString("mate " + std::to_string(*r.mate) + " is no number of moves: searching depth 1");
    else
      infoString("mate is searched as depth " + std::to_string(l.depth));
  }
  if (r.nodes) l.nodes = std::max<int64_t>(*r.nodes, 1);
  if (r.moveTime) {
    const int64_t t = std::max<int64_t>(*r.moveTime, 0);
    l.moveMillis = static_cast<int32_t>(std::min<int64_t>(std::max(t - overhead, t / 2), INT32_MAX));
  }
  if (r.clockLeft) {
    UciClock clock;
    clock.timeLeft = *r.clockLeft;
    clock.increment = r.increment.value_or(0);
    clock.movesToGo = r.movesToGo.value_or(0);
    clock.overhead = overhead;
    clock.ponder = ponderOption;
    const MoveTime t = uciMoveTime(clock);
    l.moveMillis = std::min(l.moveMillis, t.hardMillis);
    l.softMillis = std::min(l.softMillis, t.softMillis);
  }
  l.infinite = r.infinite;
  return r.clockLeft || r.moveTime || r.depth || r.nodes || r.mate;
}


// The root moves a "go searchmoves" names: words that are no legal move of
// the board are named in one line, and with none left every move is searched.
std::vector<RootMove> rootMovesOf(const Words& words, BitBoard* board) {
  std::vector<RootMove> moves;
  std::string refused;
  for (const std::string& w : words) {
    if (std::unique_ptr<Move> m = legalMoveOfWord(board, w))
      moves.push_back(RootMove{m->from, m->to, m->promotion});
    else
      refused += " " + w;
  }
  if (!refused.empty()) infoString("searchmoves ignored, not legal here:" + refused);
  if (moves.empty() && !words.empty()) infoString("searchmoves has no legal move: searching all moves");
  return moves;
}

// One declared option: how "uci" shows it and what "setoption" does with it.
struct UciOption {
  enum Type { kSpin, kCheck, kString, kButton };
  const char* name;
  Type type;
  // The default as "uci" prints it; spins read theirs when shown.
  std::function<std::string()> defaultText;
  int64_t min = 0, max = 0;
  // Given the value's text and, for a spin, its number within [min, max].
  std::function<void(const std::string& value, int64_t number)> apply;
};

class UciSession {
 public:
  explicit UciSession(InterfaceX& ui);
  void run();

 private:
  InterfaceX& ui_;
  std::vector<UciOption> options_;
  bool positionGiven_ = false;
  bool ownBook_ = true;
  bool ponderOption_ = false;
  bool analyseMode_ = false;
  int32_t multiPv_ = 1;
  int64_t overhead_ = kDefaultOverhead;
  // The running search is a "go ponder" that no "ponderhit" has turned yet.
  std::atomic<bool> ponderSearch_{false};
  UciLines lines_;
  UciSearcher searcher_;
  // The last "position" was refused: the GUI's position is not the board's.
  bool positionRefused_ = false;
  // The full-move number of the board a "position" set up.
  int moveNumber_ = 1;

  bool execute(const Words& words);
  void identify();
  void setOption(const Words& words);
  void setNamedOption(const std::string& name, const std::string& value, bool hasValue);
  void newGame();
  void position(const Words& words);
  void noteRefusedPosition();
  void go(const Words& words);
  std::string search(const GoRequest& request);
  void ponderHit();
  void stop();
  void quit();
  bool refuseWhileSearching(const char* command);
};

UciSession::UciSession(InterfaceX& ui) : ui_(ui) {
  const int defaultHash = megabytesOfMask(theHash->mask);
  const auto fixed = [](std::string text) { return [text] { return text; }; };
  const auto flag = [](const std::string& value) { return lowered(value) == "true"; };
  options_ = {
      {"Hash", UciOption::kSpin, fixed(std::to_string(defaultHash)), 1, megabytesOfSize(kLargestHashSize),
       [](const std::string&, int64_t mb) {
         if (!theHash->resize(hashMaskForSize(hashSizeForMegabytes(mb))))
           infoString("Hash not changed: not enough memory");
       }},
      {"Threads", UciOption::kSpin, fixed("1"), 1, Search::kMaxThreads,
       [](const std::string&, int64_t n) { theSearch->threads = static_cast<int32_t>(n); }},
      {"Clear Hash", UciOption::kButton, nullptr, 0, 0, [](const std::string&, int64_t) { theHash->clear(); }},
      {"Ponder", UciOption::kCheck, fixed("false"), 0, 0,
       [this, flag](const std::string& v, int64_t) { ponderOption_ = flag(v); }},
      {"OwnBook", UciOption::kCheck, fixed("true"), 0, 0,
       [this, flag](const std::string& v, int64_t) { ownBook_ = flag(v); }},
      {"BookFile", UciOption::kString, fixed(kBookFileName), 0, 0,
       [this](const std::string& v, int64_t) { ui_.chooseBook(bookOfOptionValue(v)); }},
      {"Move Overhead", UciOption::kSpin, fixed(std::to_string(kDefaultOverhead)), 0, kLargestOverhead,
       [this](const std::string&, int64_t ms) { overhead_ = ms; }},
      {"MultiPV", UciOption::kSpin, fixed("1"), 1, kMostLines,
       [this](const std::string&, int64_t n) { multiPv_ = static_cast<int32_t>(n); }},
      {"UCI_AnalyseMode", UciOption::kCheck, fixed("false"), 0, 0,
       [this, flag](const std::string& v, int64_t) { analyseMode_ = flag(v); }},
  };
}

void UciSession::run() {
  ui_.book.setNotePrefix("info string ");
  identify();
  std::string line;
  // A line is read as soon as it arrives: "stop" and "isready" are answered
  // while a search runs.
  while (ui_.reader->readLine(line)) {
    if (!execute(splitWords(line))) return;
  }
  // End of input ends the run as "quit" does.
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
  static const char* const kTypeNames[] = {"spin", "check", "string", "button"};
  std::string text;
  out::appendf(text, "id name Quorvath %s\n", QUORVATH_VERSION);
  text += "id author the Quorvath developers\n";
  for (const UciOption& o : options_) {
    text += std::string("option name ") + o.name + " type " + kTypeNames[o.type];
    if (o.type != UciOption::kButton) text += " default " + o.defaultText();
    if (o.type == UciOption::kSpin) text += " min " + std::to_string(o.min) + " max " + std::to_string(o.max);
    text += "\n";
  }
  text += "uciok\n";
  out::write(text);
}

bool UciSession::refuseWhileSearching(const char* command) {
  if (!searcher_.busy()) return false;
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
  for (const UciOption& o : options_) {
    if (lowered(o.name) != name) continue;
    int64_t number = 0;
    const bool fits = o.type == UciOption::kButton || (o.type == UciOption::kString && hasValue) ||
                      (o.type == UciOption::kCheck && (flag == "true" || flag == "false")) ||
                      (o.type == UciOption::kSpin && parseNumber(value, number));
    if (!fits) break;
    if (o.type == UciOption::kSpin && (number < o.min || number > o.max)) {
      number = std::clamp(number, o.min, o.max);
      infoString(std::string(o.name) + " set to " + std::to_string(number));
    }
    o.apply(value, number);
    return;
  }
  infoString("setoption ignored: " + name + (hasValue ? " value " + value : ""));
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

void UciSession::go(const Words& words) {
  noteRefusedPosition();
  if (searcher_.busy()) {
    infoString("go while searching: the running search is stopped first");
    stop();
  }
  if (!positionGiven_) infoString("no position given: searching the current position");
  GoRequest r = parseGo(words, ui_.board->sideToMove);
  const bool limited = applyLimits(r, overhead_, ponderOption_);
  // Analysis asks what the search finds, never the book.
  r.limits.bookAllowed = ownBook_ && !analyseMode_ && r.onClockOnly();
  r.limits.answerAlways = true;
  r.limits.rootMoves = rootMovesOf(r.searchMoves, ui_.board);
  r.limits.lines = multiPv_;
  Search* s = theSearch;
  s->playSideToMove(ui_.board);
  ponderSearch_ = r.ponder;
  // Raised before the search starts, so that it never runs without it.
  s->pondering = r.ponder || (!limited && !r.infinite);
  s->stopRequest = false;
  searcher_.start([this, r] { return search(r); });
}

// On the search thread: the search of one "go" and its bestmove.
std::string UciSession::search(const GoRequest& r) {
  Search* s = theSearch;
  BitBoard* board = ui_.board;
  std::string text = "bestmove ";
  if (countLegalMoves(board) == 0) {
    // Nothing to search; a search that waits for "stop" still waits.
    while ((r.infinite || s->pondering) && !s->stopRequest && !s->quit) pause10ms();
    text += "0000";
  } else if (Move* bookMove = bookAnswer(ui_.book, board, r.limits)) {
    const std::string move = moveText(*bookMove);
    delete bookMove;
    text = "info string book move " + move + "\n" + text + move;
  } else {
    Move best;
    s->Go(&best, board, r.limits, &lines_);
    std::vector<Move> line = s->legalPrincipalLine();
    if (line.empty() || moveText(line[0]) != moveText(best)) line = {best};
    line = lineByTable(*board, line, kLongestLine);
    text += moveText(best);
    if (line.size() >= 2) text += " ponder " + moveText(line[1]);
  }
  s->pondering = false;
  return text + "\n";
}

void UciSession::ponderHit() {
  if (!searcher_.busy() || !ponderSearch_) {
    infoString("ponderhit ignored: no ponder search is running");
    return;
  }
  ponderSearch_ = false;
  // The search keeps what it found and now keeps to the limits of its "go",
  // its time counting from the hit.
  theSearch->clock.start();
  theSearch->pondering = false;
}

void UciSession::stop() {
  theSearch->stopRequest = true;
  searcher_.waitIdle();
}

void UciSession::quit() {
  stop();
  ui_.quitProgram();
}

}  // namespace

std::string uciScore(int16_t score) {
  if (score > kMateBound) return "mate " + std::to_string((kMateScore - score + 1) / 2);
  if (score < -kMateBound) return "mate -" + std::to_string((kMateScore + score + 1) / 2);
  return "cp " + std::to_string(score);
}

void runUci(InterfaceX& ui) {
  theSearch->newGame(ui.board);
  std::string rest;
  ui.reader->readLine(rest);  // the rest of the "uci" line
  UciSession(ui).run();
}
