// pipe2, a pipe opened with its flags at once, is Linux's alone.
#include <fcntl.h>
#include <unistd.h>
int open_pipe(int ends[2])
{
    return pipe2(ends, O_CLOEXEC);
}
