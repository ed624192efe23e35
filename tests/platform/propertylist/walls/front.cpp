// The front is what every other part reads property lists through.
#include "propertylist.h"

bool readsThroughTheFront(std::string_view bytes)
{
    return platform::Dictionary::fromPropertyList(bytes).has_value();
}
