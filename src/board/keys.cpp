// The key table, computed by the compiler.
#include "board/keys.h"

#include "board/placement.h"

namespace {

// The classic C-library generator, written out so that the keys (and with
// them every table index and search result) are the same on every platform.
class KeyGenerator {
 public:
  constexpr explicit KeyGenerator(uint32_t seed) : state(seed) {}
  constexpr uint32_t next() {
    state = state * 214013u + 2531011u;
    return (state >> 16) & 0x7FFFu;
  }
  constexpr int32_t key() {
    const uint32_t a = next();
    const uint32_t b = next();
    const uint32_t c = next();
    return (int32_t)((a << 29) | (b << 15) | c);
  }

 private:
  uint32_t state;
};

constexpr uint32_t kKeySeed = 12;

constexpr KeyTable makeKeyTable() {
  KeyTable t{};
  KeyGenerator random(kKeySeed);
  for (int row = 0; row < 120; ++row)
    for (int col = 0; col < 13; ++col) t.keys[row][col] = random.key();
  // Column 13 is the black pawn. The generator continues past the other
  // columns for it, so every key of columns 0..12 stays as it was while black
  // pawns still change both position keys.
  for (int row = 0; row < 120; ++row) t.keys[row][13] = random.key();

  for (int code = 0; code < 16; ++code)
    for (int square = 0; square < 120; ++square)
      t.codeSquares[code][square] = {code < 14 ? (uint32_t)t.keys[square][code] : 0u, placementOf(code, square)};
  return t;
}

}  // namespace

// constexpr: the table is constant-initialised, never built at run time.
constexpr KeyTable keyTable = makeKeyTable();
