/*
 * Formats text into a string first, then takes the one lock just to pass the finished bytes to
 * stdout. The printf-style calls share vappendf, and those that print go on through write.
 */
#include "board/output.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace out {

namespace {

std::mutex outputLock;

void vappendf(std::string& text, const char* format, va_list args) {
  // The first vsnprintf uses up its va_list, so it gets a copy and args stays fresh for the second
  // pass.
  va_list copy;
  va_copy(copy, args);
  char small[256];
  const int n = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (n < 0) return;
  // n leaves out the NUL: 255 characters still fit, 256 take the second pass.
  if ((size_t)n < sizeof small) {
    text.append(small, (size_t)n);
    return;
  }
  const size_t start = text.size();
  // One extra byte for the NUL vsnprintf writes, trimmed off afterwards.
  text.resize(start + (size_t)n + 1);
  std::vsnprintf(&text[start], (size_t)n + 1, format, args);
  text.resize(start + (size_t)n);
}

}  // namespace

void write(const std::string& text, bool flush) {
  std::lock_guard<std::mutex> hold(outputLock);
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (flush) std::fflush(stdout);
}

namespace {

void vwrite(const char* format, va_list args, bool flush) {
  std::string text;
  vappendf(text, format, args);
  write(text, flush);
}

}  // namespace

void flush() {
  std::lock_guard<std::mutex> hold(outputLock);
  std::fflush(stdout);
}

void appendf(std::string& text, const char* format, ...) {
  va_list args;
  va_start(args, format);
  vappendf(text, format, args);
  va_end(args);
}

void printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  vwrite(format, args, true);
  va_end(args);
}

void printfNoFlush(const char* format, ...) {
  va_list args;
  va_start(args, format);
  vwrite(format, args, false);
  va_end(args);
}

}  // namespace out
