// std::uncaught_exceptions came with macOS 10.12.
#include <exception>
bool unwinding()
{
    return std::uncaught_exceptions() > 0;
}
