// std::get on a variant throws bad_variant_access, which came with macOS 10.13.
#include <variant>
int first(const std::variant<int, double> &number)
{
    return std::get<int>(number);
}
