#include "interface/wordreader.h"

#include <cctype>
#include <climits>
#include <cstdlib>

#include <poll.h>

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

bool WordReader::readLine(std::string& line) {
  line.clear();
  int c = std::fgetc(in_);
  if (c == EOF) {
    ended_ = true;
    return false;
  }
  while (c != EOF && c != '\n') {
    line += static_cast<char>(c);
    c = std::fgetc(in_);
  }
  if (c == EOF) ended_ = true;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

bool WordReader::inputPending() const {
  if (ended_) return true;
#ifdef __GLIBC__
  // Characters the stream has read ahead are invisible to poll.
  if (in_->_IO_read_ptr < in_->_IO_read_end) return true;
#endif
  pollfd p{fileno(in_), POLLIN, 0};
  return poll(&p, 1, 0) > 0;
}

void WordReader::pauseUnlessPending(int millis) const {
  if (inputPending()) return;
  // A source poll cannot watch (no descriptor) waits the whole pause.
  pollfd p{fileno(in_), POLLIN, 0};
  poll(&p, 1, millis);
}

int leadingInteger(const char* word) {
  long value = std::strtol(word, nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}
