// Typed moves, matched against the legal moves of the game position.
#include <cstdio>

#include "board/output.h"
#include "interface/interfac.h"
#include "moves/moveinput.h"
#include "search/search.h"

void InterfaceX::GetMove(char* text) {
  Move* chosen = findMove(text, board);
  if (chosen) {
    theSearch->makeMove(chosen, board);
  } else {
    out::printf("Illegal move: %s\n", text);
  }
}
