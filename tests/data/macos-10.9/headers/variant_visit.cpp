// std::visit throws bad_variant_access, which came with macOS 10.13.
#include <variant>
double twice(const std::variant<int, double> &number)
{
    return std::visit([](auto value) { return 2.0 * value; }, number);
}
