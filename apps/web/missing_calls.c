// Calls the browser runtime's C library lacks but tests link against (in code paths skipped there): they fail as
// an unsupported call would.
#include <errno.h>

int prctl(int option, ...) {
  (void)option;
  errno = ENOSYS;
  return -1;
}
