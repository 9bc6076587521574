#include "book.h"

#include <cstdio>

#include "output.h"

Book* theBook = nullptr;

bool Book::CreateBook(const char* name) {
  out::printfNoFlush("Creating Quorvath openingbook\n");
  file = std::fopen(name, "r");
  if (!file) return false;
  out::printfNoFlush("Parsing openings...\n");
  // No book format exists yet: the text is only read through. 255 bytes
  // take at most 254 characters per read, so long lines arrive in pieces.
  char line[255];
  while (std::fgets(line, sizeof line, file)) {
  }
  return true;
}
