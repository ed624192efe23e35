// optional::value throws bad_optional_access, which came with macOS 10.13.
#include <optional>
int value(const std::optional<int> &number)
{
    return number.value();
}
