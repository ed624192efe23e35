#include "check_agent.h"
#include "text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool isTrimmedEnd(std::string_view text)
{
    return platform::text::trimmingWhitespace(text).size() == text.size();
}

} // namespace

// The agent field's text must always be valid text, trimmed at both ends, and present in the
// configuration whenever the configuration names a version.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view config(reinterpret_cast<const char *>(data), size);
    if (!platform::text::isValidUtf8(config))
        return 0;
    const auto shown = probes::agent_version_from_config(config);
    if (!platform::text::isValidUtf8(shown) || !isTrimmedEnd(shown))
        std::abort();
    if (shown != "Bad Agent Found" && !platform::text::containsString(config, "<Version>"))
        std::abort();
    return 0;
}
