// std::any_cast throws bad_any_cast, which came with macOS 10.13.
#include <any>
int number(const std::any &value)
{
    return std::any_cast<int>(value);
}
