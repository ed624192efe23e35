// std::to_chars for floating point came with macOS 13.3.
#include <charconv>
char *write(char *first, char *last, double value)
{
    return std::to_chars(first, last, value).ptr;
}
