// The UCI front end: entered by the word "uci" while the engine is idle, it
// reads whole lines from then on and answers in UCI's shapes only. The input
// thread runs the commands; the thinking loop runs one search per "go" and
// prints its "bestmove".
#ifndef QUORVATH_UCI_H
#define QUORVATH_UCI_H

#include <cstdint>
#include <string>

class InterfaceX;
class Search;

// The input side from the "uci" word to "quit" or the end of input; the
// engine is then quitting. The session runs its searches on a thread of
// its own and prints exactly one "bestmove" line for each "go".
void runUci(InterfaceX& ui);

// "cp S" or "mate M" for a root score: M in moves, negative when the engine
// is being mated (a mate at ply p is (p + 1) / 2 moves away).
std::string uciScore(int16_t score);

#endif
