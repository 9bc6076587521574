#include "board/regularfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

void refuse(bool* notRegular) {
  if (notRegular) *notRegular = true;
  errno = EINVAL;
}

}  // namespace

FILE* openRegularFile(const char* path, bool* notRegular, int64_t* size) {
  if (notRegular) *notRegular = false;
  if (path == nullptr) return nullptr;
  struct stat st;
  // Looked at before the open: opening a FIFO for reading waits for a writer.
  if (stat(path, &st) != 0) return nullptr;
  if (!S_ISREG(st.st_mode)) {
    refuse(notRegular);
    return nullptr;
  }
  // Non-blocking and checked again once open, in case the name was replaced
  // by a FIFO in between.
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    refuse(notRegular);
    return nullptr;
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  FILE* f = fdopen(fd, "r");
  if (f == nullptr) {
    close(fd);
    return nullptr;
  }
  if (size) *size = st.st_size;
  return f;
}
