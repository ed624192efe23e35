// openat and the other calls relative to a folder's descriptor came with OS X 10.10.
#include <fcntl.h>
int open_in(int folder, const char *name)
{
    return openat(folder, name, O_RDONLY | O_CLOEXEC);
}
