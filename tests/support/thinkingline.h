// Thinking lines as the tests compare them.
#ifndef QUORVATH_TESTS_THINKINGLINE_H
#define QUORVATH_TESTS_THINKINGLINE_H

#include <string>

// "depth score centiseconds nodes pv..." without the centiseconds, which grow
// on a busy machine: "2 110 186 c4e5 d5e4 ". A line with fewer fields stays.
inline std::string withoutCentiseconds(const std::string& line) {
  size_t score = line.find(' ');
  size_t time = score == std::string::npos ? score : line.find(' ', score + 1);
  size_t nodes = time == std::string::npos ? time : line.find(' ', time + 1);
  if (nodes == std::string::npos) return line;
  return line.substr(0, time + 1) + line.substr(nodes + 1);
}

#endif
