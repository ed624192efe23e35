/*
 * Chooses the readiness message from the system's product version and the texts already obtained
 * for the agent and VirusScan. The overload taking a file manager reads the version and passes it
 * to the other, whose tests run in order, the first that settles the answer returning its message.
 * A version that cannot be read counts as unsupported.
 */
#include "check_osx_ready.h"

#include "messages.h"
#include "requirements.h"
#include "text.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

constexpr std::string_view system_version_path = "/System/Library/CoreServices/SystemVersion.plist";
constexpr std::string_view product_version_key = "ProductVersion";

// Sierra's own marker comes first: it alone means the system is already up to date.
constexpr std::string_view sierra_marker = "10.12.";
constexpr std::array<std::string_view, 3> supported_markers = {sierra_marker, "10.11.", "10.10."};
constexpr std::array<std::string_view, 3> supported_exact_versions = {"10.12", "10.11", "10.10"};

bool is_supported(std::string_view product_version)
{
    const auto contains_marker = [product_version](std::string_view marker) {
        return platform::text::containsStringIgnoringCase(product_version, marker);
    };
    return std::any_of(supported_markers.begin(), supported_markers.end(), contains_marker) ||
           std::find(supported_exact_versions.begin(), supported_exact_versions.end(),
                     product_version) != supported_exact_versions.end();
}

std::optional<std::string> product_version_from_file(const platform::FileManager &files)
{
    if (!files.fileExistsAtPath(system_version_path))
        return std::nullopt;
    const auto system_version = files.dictionaryWithContentsOfFile(system_version_path);
    if (!system_version)
        return std::nullopt;
    return system_version->stringForKey(product_version_key);
}

} // namespace

namespace probes {

// An unsupported system is reported before anything else: no agent or VirusScan version can
// make it ready.
std::string_view readiness_verdict(std::optional<std::string_view> product_version,
                                   std::string_view agent_text, std::string_view virusscan_text)
{
    if (!product_version || !is_supported(*product_version))
        return unsupported_message;
    if (!contains_required_version(agent_text, required_agent_version) ||
        !contains_required_version(virusscan_text, required_virusscan_version))
        return not_ready_message;
    // The marker ends in a dot, so 10.12.6 is up to date, while a bare 10.12 passes is_supported
    // but gets the ready message.
    if (platform::text::containsStringIgnoringCase(*product_version, sierra_marker))
        return up_to_date_message;
    return ready_message;
}

std::string_view readiness_verdict(const platform::FileManager &files, std::string_view agent_text,
                                   std::string_view virusscan_text)
{
    // The version string is a temporary that lives until this call returns, so the verdict must
    // never be a view into it.
    return readiness_verdict(product_version_from_file(files), agent_text, virusscan_text);
}

} // namespace probes
