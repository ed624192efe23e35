// Waiting on an atomic came with macOS 11.
#include <atomic>
void await(const std::atomic<int> &flag)
{
    flag.wait(0);
}
