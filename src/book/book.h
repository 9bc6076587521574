// The opening-book request: games from a text file become Quorvath.obk, a
// book in the Polyglot format.
#ifndef QUORVATH_BOOK_H
#define QUORVATH_BOOK_H

#include <cstdio>

// The book the engine writes and plays from, in its working folder.
extern const char* const kBookFileName;

class Book {
 public:
  FILE* file;
  Book() : file(nullptr) {}
  // Enters the first plies of every game of the named file and writes the
  // book; false when the file cannot be read or the book cannot be written.
  bool CreateBook(const char* name);
};

#endif
