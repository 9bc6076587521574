// Wall clock read as whole seconds plus milliseconds.
#ifndef QUORVATH_CLOCK_H
#define QUORVATH_CLOCK_H

#include <chrono>
#include <cstdint>

struct TimeStamp {
  int64_t seconds;
  uint16_t millis;
};

inline void readClock(TimeStamp& t) {
  using namespace std::chrono;
  int64_t ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  t.seconds = ms / 1000;
  t.millis = static_cast<uint16_t>(ms % 1000);
}

// Milliseconds from a to b.
inline int32_t millisBetween(const TimeStamp& a, const TimeStamp& b) {
  return static_cast<int32_t>((b.seconds - a.seconds) * 1000 + (static_cast<int>(b.millis) - static_cast<int>(a.millis)));
}

#endif
