// Opening a file the engine only reads, such as a position file or the book.
#ifndef QUORVATH_REGULARFILE_H
#define QUORVATH_REGULARFILE_H

#include <cstdint>
#include <cstdio>

// The named file opened for reading, or null. Only a regular file opens: a
// FIFO nobody writes would block the reading thread, and a device such as
// /dev/zero never ends. notRegular, when given, tells that refusal from a
// missing or unreadable file (errno says which); size, when given, is the
// file's length in bytes.
FILE* openRegularFile(const char* path, bool* notRegular = nullptr, int64_t* size = nullptr);

#endif
