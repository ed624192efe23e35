// std::shared_mutex came with macOS 10.12.
#include <shared_mutex>
std::shared_mutex guard;
void read()
{
    std::shared_lock lock(guard);
}
