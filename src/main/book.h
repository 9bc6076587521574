// The opening-book request: reads the named text and reports success.
#ifndef QUORVATH_BOOK_H
#define QUORVATH_BOOK_H

#include <cstdio>

class Book {
 public:
  FILE* file;
  Book() : file(nullptr) {}
  bool CreateBook(const char* name);
};

extern Book* theBook;

#endif
