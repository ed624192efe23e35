// std::filesystem came with macOS 10.15.
#include <filesystem>
bool exists(const char *path)
{
    return std::filesystem::exists(path);
}
