// Which thread the code runs on, for the few places that must know.
#ifndef QUORVATH_INPUTTHREAD_H
#define QUORVATH_INPUTTHREAD_H

// Raised once by the input thread when it starts. Its commands ("bd",
// "legal", "escapes") list and evaluate moves while a search may be writing
// the shared tables, so on this thread the evaluation computes the pawn term
// afresh, reading and writing no pawn table, and scored pushes leave out the
// search's ordering tables.
inline thread_local bool onInputThread = false;

#endif
