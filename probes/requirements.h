#pragma once

#include <string_view>

// What macOS Sierra needs of the agent and VirusScan, and how a field's text stands against it.
// The verdict and the marks beside the fields judge a text by the same test, so that they can
// only disagree when the text has changed since the verdict was judged.
namespace probes {

inline constexpr std::string_view required_agent_version = "5.0.4";
inline constexpr std::string_view required_virusscan_version = "10.2.1";

// Whether a field's text passes its test: it holds the required version anywhere, ignoring
// letter case. Versions are never compared as numbers, so 15.0.4 holds 5.0.4.
bool contains_required_version(std::string_view field_text, std::string_view required_version);

// How a field's text stands: it holds the required version, it is a version that lacks it, or
// it is a probe's message that no version could be read.
enum class Mark { met, not_met, unchecked };

Mark mark_for(std::string_view field_text, std::string_view required_version);

// Whether the two fields' marks tell another story than the verdict: both met beside a verdict
// that is not ready, or one not met beside a verdict that is ready or up to date. An unsupported
// system is judged by its version alone, so no mark can part from that verdict.
bool marks_part_from_verdict(std::string_view verdict, Mark agent, Mark virusscan);

} // namespace probes
