// getrandom is Linux's alone; a Mac has getentropy, and only from macOS 10.12.
#include <cstddef>
#include <sys/random.h>
long fill(void *bytes, std::size_t size)
{
    return getrandom(bytes, size, 0);
}
