#include "book/openingbook.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <new>
#include <string>

#include "board/output.h"
#include "board/regularfile.h"
#include "book/bookplaces.h"
#include "moves/rules.h"

namespace {

bool byKey(const BookEntry& a, const BookEntry& b) { return a.key < b.key; }

// Far above any real book (32 Mi entries), and a bound on the memory a
// book file can take.
const int64_t kLargestBook = int64_t{512} << 20;

// The whole file, or false with the reason for the "ignored" line. No file
// at all is no book, and says nothing (reason stays empty).
bool readFile(const char* path, std::string& bytes, std::string& reason) {
  bool notRegular = false;
  int64_t size = 0;
  FILE* f = openRegularFile(path, &notRegular, &size);
  if (!f) {
    if (notRegular) reason = "it is not a regular file";
    else if (errno != ENOENT) reason = "it cannot be read";
    return false;
  }
  const std::string tooLarge = "it is larger than " + std::to_string(kLargestBook) + " bytes";
  if (size > kLargestBook) {
    std::fclose(f);
    reason = tooLarge;
    return false;
  }
  bytes.reserve(std::size_t(size));
  char chunk[65536];
  std::size_t n;
  // The bound holds even for a file that grows while it is read.
  while (int64_t(bytes.size()) <= kLargestBook && (n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
    bytes.append(chunk, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  if (!ok) reason = "it cannot be read";
  else if (int64_t(bytes.size()) > kLargestBook) reason = tooLarge;
  return reason.empty();
}

}  // namespace

OpeningBook::OpeningBook() : random_(std::random_device{}()) {}

void OpeningBook::load(const char* path) {
  // Under a tight memory limit the book is left out rather than the engine
  // ended.
  try {
    loadEntries(path);
  } catch (const std::bad_alloc&) {
    release();
    note(path, "there is not enough memory to read it");
  }
}

void OpeningBook::loadEntries(const char* path) {
  // The old book goes first: two large books at once could exhaust memory.
  release();
  std::string bytes;
  std::string reason;
  if (!readFile(path, bytes, reason)) {
    if (!reason.empty()) note(path, reason.c_str());
    return;
  }
  if (bytes.size() % kBookEntryBytes != 0) {
    const std::string why = "its size (" + std::to_string(bytes.size()) + " bytes) is not a multiple of " +
                            std::to_string(kBookEntryBytes);
    note(path, why.c_str());
    return;
  }
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  // Exactly the room the book needs: growing by doubling would keep up to
  // twice its size for as long as it is in play.
  entries_.reserve(bytes.size() / kBookEntryBytes);
  for (std::size_t at = 0; at < bytes.size(); at += kBookEntryBytes) entries_.push_back(bookEntryAt(data + at));
  // Lookups halve the entries; a book some tool left unsorted still works.
  if (!std::is_sorted(entries_.begin(), entries_.end(), byKey))
    std::stable_sort(entries_.begin(), entries_.end(), byKey);
}

// Takes plain strings: it also reports a failed allocation.
void OpeningBook::note(const char* path, const char* why) const {
  out::printf("%sOpening book %s ignored: %s\n", notePrefix_.c_str(), path, why);
}

void OpeningBook::choose(const std::string& name) {
  chosen_ = name;
  reload();
}

// clear() keeps the vector's room: a dropped book of hundreds of MB would
// stay in memory.
void OpeningBook::release() { std::vector<BookEntry>().swap(entries_); }

void OpeningBook::reload() {
  release();
  if (chosen_ == kNoBook) return;
  if (chosen_.empty()) {
    const std::string found = firstRegularFile(bookPlaces(executableFolder()));
    if (!found.empty()) load(found.c_str());
    return;
  }
  // Unlike a book found on its own, a named one that is missing is said.
  struct stat st;
  if (stat(chosen_.c_str(), &st) != 0 && errno == ENOENT) {
    note(chosen_.c_str(), "there is no such file");
    return;
  }
  load(chosen_.c_str());
}

std::vector<BookEntry> OpeningBook::entriesFor(uint64_t key) const {
  const BookEntry probe{key, 0, 0, 0};
  auto range = std::equal_range(entries_.begin(), entries_.end(), probe, byKey);
  return std::vector<BookEntry>(range.first, range.second);
}

Move* OpeningBook::pick(BitBoard* board) {
  if (entries_.empty()) return nullptr;
  const std::vector<BookEntry> found = entriesFor(polyglotKey(*board));
  if (found.empty()) return nullptr;

  // Only moves that are legal here take part, each with its weight.
  MoveList* legal = getLegalMoves(board);
  std::vector<std::pair<const Move*, uint32_t>> choices;
  uint64_t total = 0;
  for (const BookEntry& e : found) {
    if (e.weight == 0) continue;
    for (MoveNode* node = legal->head; node; node = node->next) {
      if (node->move && polyglotMove(*node->move) == e.move) {
        choices.push_back({node->move, e.weight});
        total += e.weight;
        break;
      }
    }
  }
  Move* chosen = nullptr;
  if (total > 0) {
    uint64_t ticket = std::uniform_int_distribution<uint64_t>(0, total - 1)(random_);
    for (const auto& c : choices) {
      if (ticket < c.second) {
        chosen = new Move(*c.first);
        break;
      }
      ticket -= c.second;
    }
  }
  delete legal;
  return chosen;
}
