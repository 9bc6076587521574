// Standard output, shared by the input thread and the thinking thread.
#pragma once

#include <string>

// Both threads print, and a GUI reads only whole lines: a line split by the
// other thread's output is a lost protocol message. So every text goes out in
// one write under one lock; build a line (or a block of lines) first, then
// hand it over here.
namespace out {

// Writes text, one or more whole lines each ending in '\n', in one piece.
void write(const std::string& text, bool flush = true);

// printf-style text appended to a line being built.
void appendf(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));

// A printf-style line: the format holds its own '\n'. Written and flushed.
void printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The same, left in the buffer until the next flush.
void printfNoFlush(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Pushes out what the two calls above left in the buffer.
void flush();

}  // namespace out
