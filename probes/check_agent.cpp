#include "check_agent.h"

#include "messages.h"
#include "text.h"

#include <algorithm>

namespace {

constexpr std::string_view agent_config_path = "/etc/cma.d/EPOAGENT3700MACX/config.xml";
constexpr std::string_view version_tag = "<Version>";

} // namespace

namespace probes {

bool is_version_line(std::string_view line)
{
    return platform::text::containsString(line, version_tag);
}

// The blanking order matters: "/" goes first so that the closing tag's name is blanked as a
// word too, and the word is blanked wherever it stands, inside the value as well.
std::string agent_version_from_line(std::string_view line)
{
    using platform::text::replacingOccurrences;
    std::string text = replacingOccurrences(line, "/", " ");
    text = replacingOccurrences(text, "Version", " ");
    text = replacingOccurrences(text, "<", " ");
    text = replacingOccurrences(text, ">", " ");
    return platform::text::trimmingWhitespace(text);
}

// Every line without the tag would show the bad-agent message and every version line its
// version, each overwriting the last; so only the last version line can decide, and it is
// enough to look for it from the end.
std::string agent_version_from_config(std::string_view config)
{
    const auto lines = platform::text::componentsSeparatedByString(config, "\n");
    const auto last_version_line = std::find_if(lines.rbegin(), lines.rend(), is_version_line);
    if (last_version_line == lines.rend())
        return std::string(bad_agent_message);
    return agent_version_from_line(*last_version_line);
}

std::string agent_version(const platform::FileManager &files)
{
    if (!files.fileExistsAtPath(agent_config_path))
        return std::string(not_found_message);
    const auto config = files.stringWithContentsOfFile(agent_config_path);
    if (!config)
        return std::string(unreadable_agent_message);
    return agent_version_from_config(*config);
}

} // namespace probes
