// The "load" command's work: the first position of a FEN or EPD file
// replaces the game.
#ifndef QUORVATH_LOAD_H
#define QUORVATH_LOAD_H

#include <string>

class BitBoard;
class Search;

// The game starts from the file's first position: the board is set up and
// the search's record restarts there. Returns the line to announce, whether
// it did or why not.
std::string loadGame(Search& search, char* name, BitBoard* gameBoard);

#endif
