// clock_gettime came with macOS 10.12.
#include <ctime>
long seconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec;
}
