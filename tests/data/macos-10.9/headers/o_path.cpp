// O_PATH, a descriptor that only names a file, is Linux's alone: a Mac's open() has no such flag.
#include <fcntl.h>
int name(const char *path)
{
    return open(path, O_PATH | O_CLOEXEC);
}
