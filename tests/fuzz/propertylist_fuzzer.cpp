#include "propertylist.h"
#include "text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void expectValidText(const platform::Dictionary &dictionary, std::string_view key)
{
    const auto text = dictionary.stringForKey(key);
    if (text && !platform::text::isValidUtf8(*text))
        std::abort();
}

} // namespace

// Any bytes either give no dictionary or a dictionary whose texts are valid UTF-8; the
// sanitizers and libFuzzer's limits catch everything else: crashes, hangs, runaway memory.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const auto dictionary = platform::Dictionary::fromPropertyList(bytes);
    if (!dictionary)
        return 0;
    expectValidText(*dictionary, "PackageVersion");
    expectValidText(*dictionary, "ProductVersion");
    return 0;
}
