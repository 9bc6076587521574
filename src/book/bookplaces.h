// Where the engine finds its opening book when the command line names none,
// so that an engine started from a GUI's folder, or installed, has one.
#ifndef QUORVATH_BOOKPLACES_H
#define QUORVATH_BOOKPLACES_H

#include <string>
#include <vector>

// The word of -book (and of the UCI helper) for playing without a book.
extern const char* const kNoBook;

// The places in the order they are tried: Quorvath.obk in the working
// folder; the installed book relative to the executable's folder, as
// ../share/quorvath/ for an installed tree and share/quorvath/ for the build
// tree (the build writes it there); Debian's gnuchess-book. Without an
// executable folder only the first and the last.
std::vector<std::string> bookPlaces(const std::string& executableFolder);

// The book a UCI BookFile value asks for, as OpeningBook::choose takes it.
// The advertised default, the bare file name, means the usual places, as does
// an empty value: GUIs send the default back at every start, and the book of
// the working folder that it names is the first of those places anyway.
std::string bookOfOptionValue(const std::string& value);

// The folder of the running program, or "" when the system does not say.
std::string executableFolder();

// The first place that is a regular file, or "" when there is none.
std::string firstRegularFile(const std::vector<std::string>& places);

#endif
