#include "book/book.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/bitboard.h"
#include "board/notation.h"
#include "board/output.h"
#include "moves/moveinput.h"
#include "book/gametext.h"
#include "book/polyglot.h"

const char* const kBookFileName = "Quorvath.obk";

namespace {

const int kBookPlies = 20;
const uint32_t kMostWeight = 65535;

// How often each move was played from each position: key and move code.
using MoveCounts = std::map<std::pair<uint64_t, uint16_t>, uint32_t>;

// Plays each game from the initial position and counts its first plies.
class BookBuilder : public GameListener {
 public:
  BookBuilder() : board_(new BitBoard()) { gameEnd(); }

  void move(const std::string& word) override {
    if (!entering_) return;
    Move* m = plies_ < kBookPlies ? findWord(word) : nullptr;
    // A word that is no legal move here ends what this game can tell.
    if (!m) {
      entering_ = false;
      return;
    }
    uint32_t& count = counts_[{polyglotKey(*board_), polyglotMove(*m)}];
    if (count < kMostWeight) ++count;
    board_->MakeMove(m);
    delete m;
    ++plies_;
  }

  void gameEnd() override {
    board_->initBoard();
    board_->HashCode();
    plies_ = 0;
    entering_ = true;
  }

  void setUpTag() override { entering_ = false; }

  const MoveCounts& counts() const { return counts_; }

 private:
  Move* findWord(const std::string& word) { return findGameMove(word, board_.get()); }

  std::unique_ptr<BitBoard> board_;
  MoveCounts counts_;
  int plies_ = 0;
  bool entering_ = true;
};

// Sorted by key as the format requires; a position's most played move first.
std::vector<BookEntry> entriesOf(const MoveCounts& counts) {
  std::vector<BookEntry> entries;
  for (const auto& c : counts) entries.push_back({c.first.first, c.first.second, uint16_t(c.second), 0});
  std::stable_sort(entries.begin(), entries.end(), [](const BookEntry& a, const BookEntry& b) {
    return a.key != b.key ? a.key < b.key : a.weight > b.weight;
  });
  return entries;
}

// A book that could not be written whole is removed, never left half
// written; the line says why, in the system's words.
bool writeBook(const char* path, const std::vector<BookEntry>& entries) {
  std::string bytes;
  for (const BookEntry& e : entries) appendBookEntry(bytes, e);
  FILE* f = std::fopen(path, "wb");
  int error = errno;
  bool ok = f != nullptr;
  if (ok) {
    ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (!ok) error = errno;
    if (std::fclose(f) != 0 && ok) {
      ok = false;
      error = errno;
    }
    if (!ok) std::remove(path);
  }
  if (!ok) out::printfNoFlush("Openingbook %s could not be written: %s\n", path, std::strerror(error));
  return ok;
}

}  // namespace

bool Book::CreateBook(const char* name) {
  out::printfNoFlush("Creating Quorvath openingbook\n");
  file = std::fopen(name, "r");
  if (!file) return false;
  out::printfNoFlush("Parsing openings...\n");
  BookBuilder builder;
  const bool read = scanGames(file, builder);
  std::fclose(file);
  file = nullptr;
  return read && writeBook(kBookFileName, entriesOf(builder.counts()));
}
