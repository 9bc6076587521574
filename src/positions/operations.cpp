// The EPD operations of the last record: finding "bm" and "id" and handing
// out their texts as new strings the caller delete[]s.
#include <cstring>

#include "positions/chessreader.h"

namespace {

// The text of the operation whose name is found first in the operations:
// from just past the name and its separator up to ";" or the end, without
// the characters listed in drop. Null when the name does not occur.
char* operationText(const char* operations, const char* name, const char* drop) {
  int at = ChessReader::textFind(operations, name);
  if (at < 0) return nullptr;
  size_t length = strlen(operations);
  // An operation name at the very end has no separator to skip.
  size_t start = (size_t)at + strlen(name) + 1;
  if (start > length) start = length;
  size_t end = start;
  while (end < length && operations[end] != ';') ++end;
  char* copy = new char[end - start + 1];
  size_t n = 0;
  for (size_t i = start; i < end; ++i)
    if (strchr(drop, operations[i]) == nullptr) copy[n++] = operations[i];
  copy[n] = '\0';
  return copy;
}

}  // namespace

int ChessReader::textFind(const char* text, const char* pattern) {
  if (text == nullptr || pattern == nullptr) return -1;
  size_t textLength = strlen(text), patternLength = strlen(pattern);
  if (patternLength > textLength) return -1;
  for (size_t i = 0; i + patternLength <= textLength; ++i)
    if (memcmp(text + i, pattern, patternLength) == 0) return (int)i;
  return -1;
}

char* ChessReader::getBestMove() { return operationText(operations, "bm", ""); }

char* ChessReader::getId() { return operationText(operations, "id", "\""); }
