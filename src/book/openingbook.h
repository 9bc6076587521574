// The opening book in play: a Polyglot book read once into memory, and the
// choice of a book move for a position.
#ifndef QUORVATH_OPENINGBOOK_H
#define QUORVATH_OPENINGBOOK_H

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "board/bitboard.h"
#include "book/polyglot.h"
#include "board/move.h"

class OpeningBook {
 public:
  OpeningBook();

  // The book to play from from now on: a file name, kNoBook for none, or ""
  // for the first book of bookPlaces. Loads it at once. A named book that
  // cannot be used gives one line and no book; nothing else is tried then.
  void choose(const std::string& name);
  // Loads the chosen book afresh, so that a book copied in meanwhile counts.
  void reload();
  // Starts every line about a book that cannot be used: a UCI GUI shows only
  // "info string" lines as text.
  void setNotePrefix(const std::string& prefix) { notePrefix_ = prefix; }

  // Replaces the book by the named file. No file: an empty book. A file
  // that cannot be read or is no whole number of entries gives one line and
  // an empty book, as does one there is not enough memory to read.
  void load(const char* path);

  std::size_t size() const { return entries_.size(); }
  // The entries the book's memory has room for: size() of the book in play,
  // nothing once it is dropped.
  std::size_t capacity() const { return entries_.capacity(); }
  // The entries of a position key, in the file's order.
  std::vector<BookEntry> entriesFor(uint64_t key) const;

  // A legal move of the board from the book, chosen at random with
  // probability in proportion to the weights, or null; the caller owns it.
  // Entries of weight 0, and entries that name no legal move, are never
  // played. Makes and unmakes moves on the board.
  Move* pick(BitBoard* board);

 private:
  void loadEntries(const char* path);
  void release();
  void note(const char* path, const char* why) const;
  std::vector<BookEntry> entries_;
  std::string chosen_;
  std::string notePrefix_;
  std::mt19937_64 random_;
};

#endif
