// STUB: to be replaced.
#include "commandline.h"
#include "book.h"
#include <cstdlib>
Book* theBook = nullptr;
bool Book::CreateBook(const char*) { return false; }
int runQuorvath(int, char**) { return 0; }
void WriteParamHelp() { std::exit(0); }
