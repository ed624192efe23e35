// std::pmr came with macOS 14.
#include <memory_resource>
std::pmr::memory_resource *resource()
{
    return std::pmr::new_delete_resource();
}
