// Reads standard input as white-space separated words, and the rest of a line.
#ifndef QUORVATH_WORDREADER_H
#define QUORVATH_WORDREADER_H

#include <cstddef>
#include <cstdio>
#include <string>

class WordReader {
 public:
  explicit WordReader(FILE* in) : in_(in) {}
  // Skips white space (newlines included) and reads one word into buf, cut to
  // size - 1 characters; the rest of an over-long word is consumed and dropped.
  // False when input ended before any character of a word.
  bool readWord(char* buf, std::size_t size);
  // Reads up to the next newline (consumed), cut to size - 1 characters.
  // False when input had already ended.
  bool readRestOfLine(char* buf, std::size_t size);
  // A whole line without its newline (and without a carriage return before
  // it), however long. False when input had already ended.
  bool readLine(std::string& line);
  // True when a read would not wait: characters are buffered or the source
  // is readable (or at its end).
  bool inputPending() const;
  // The pause between reads: returns as soon as input is pending, at the
  // latest after `millis`.
  void pauseUnlessPending(int millis) const;

 private:
  FILE* in_;
  bool ended_ = false;
};

// Leading decimal integer of a word: optional white space and sign, then
// digits; 0 when the word does not start that way.
int leadingInteger(const char* word);

#endif
