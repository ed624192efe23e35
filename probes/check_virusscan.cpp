#include "check_virusscan.h"

#include "messages.h"

namespace {

constexpr std::string_view receipt_path = "/private/var/db/receipts/com.mcafee.virusscan.plist";
constexpr std::string_view package_version_key = "PackageVersion";

} // namespace

namespace probes {

// The receipt's version is shown exactly as the installer stored it, even when empty.
std::string virusscan_version(const platform::FileManager &files)
{
    if (!files.fileExistsAtPath(receipt_path))
        return std::string(not_found_message);
    const auto receipt = files.dictionaryWithContentsOfFile(receipt_path);
    if (!receipt)
        return std::string(unreadable_virusscan_message);
    return receipt->stringForKey(package_version_key)
        .value_or(std::string(unreadable_virusscan_message));
}

} // namespace probes
