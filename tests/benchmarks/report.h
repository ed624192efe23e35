#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace bench {

// The text as a report's quoted value: quotes, backslashes and control characters escaped, so
// that a field holding line breaks stays on its report's one line.
inline std::string quoted(std::string_view text)
{
    std::string result = "\"";
    for (const char byte : text) {
        const auto code = static_cast<unsigned char>(byte);
        if (byte == '"' || byte == '\\') {
            result += '\\';
            result += byte;
        } else if (code < 0x20 || code == 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned>(code));
            result += escape;
        } else {
            result += byte;
        }
    }
    return result + "\"";
}

} // namespace bench
