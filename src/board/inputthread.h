// Which thread the code runs on, for the few places that must know.
#ifndef QUORVATH_INPUTTHREAD_H
#define QUORVATH_INPUTTHREAD_H

// Raised once by the input thread when it starts. Its commands ("bd",
// "legal", "escapes") list and evaluate moves while a search may be writing
// the pawn table, so on this thread the evaluation computes the pawn term
// afresh, reading and writing no pawn table. (Its move lists are handed no
// ordering tables.)
inline thread_local bool onInputThread = false;

#endif
