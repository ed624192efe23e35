// std::format came with macOS 13.3.
#include <format>
#include <string>
std::string text(int number)
{
    return std::format("{}", number);
}
