#include "interface/wordreader.h"

#include <cctype>
#include <climits>
#include <cstdlib>

bool WordReader::readWord(char* buf, std::size_t size) {
  if (size == 0) return false;
  buf[0] = '\0';
  int c;
  do {
    c = std::fgetc(in_);
  } while (c != EOF && std::isspace(c));
  if (c == EOF) {
    ended_ = true;
    return false;
  }
  std::size_t n = 0;
  while (c != EOF && !std::isspace(c)) {
    if (n + 1 < size) buf[n++] = static_cast<char>(c);
    c = std::fgetc(in_);
  }
  buf[n] = '\0';
  if (c == EOF) {
    ended_ = true;
  } else {
    // Leave the delimiter, so that a rest-of-line read after a command word
    // ending the line sees an empty remainder instead of the next line.
    std::ungetc(c, in_);
  }
  return true;
}

bool WordReader::readRestOfLine(char* buf, std::size_t size) {
  if (size == 0) return false;
  buf[0] = '\0';
  int c = std::fgetc(in_);
  if (c == EOF) {
    ended_ = true;
    return false;
  }
  std::size_t n = 0;
  while (c != EOF && c != '\n') {
    if (n + 1 < size) buf[n++] = static_cast<char>(c);
    c = std::fgetc(in_);
  }
  buf[n] = '\0';
  if (c == EOF) ended_ = true;
  return true;
}

int leadingInteger(const char* word) {
  long value = std::strtol(word, nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}
