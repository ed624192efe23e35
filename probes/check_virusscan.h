#pragma once

#include "files.h"

#include <string>

// How the VirusScan field's text follows from the installer's receipt for VirusScan.
namespace probes {

// What the VirusScan field shows for the receipt on this Mac: the package version it records,
// or the message for a receipt that is missing or holds no version text.
std::string virusscan_version(const platform::FileManager &files);

} // namespace probes
