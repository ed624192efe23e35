/*
 * Sorts a field's text into met, not met or unchecked, by an exact match against the probes'
 * messages and then a search for the required version, and holds two such marks against a verdict.
 * Nothing here keeps state, so each answer depends on the arguments alone.
 */
#include "requirements.h"

#include "messages.h"
#include "text.h"

#include <algorithm>
#include <array>

namespace {

// The probes' own texts for a file that is missing or cannot be read: no version to test.
constexpr std::array<std::string_view, 4> unreadable_messages = {
    probes::not_found_message, probes::bad_agent_message, probes::unreadable_agent_message,
    probes::unreadable_virusscan_message};

bool is_unreadable_message(std::string_view field_text)
{
    return std::find(unreadable_messages.begin(), unreadable_messages.end(), field_text) !=
           unreadable_messages.end();
}

} // namespace

namespace probes {

bool contains_required_version(std::string_view field_text, std::string_view required_version)
{
    return platform::text::containsStringIgnoringCase(field_text, required_version);
}

Mark mark_for(std::string_view field_text, std::string_view required_version)
{
    // The messages are ruled out first: "NOT FOUND" holds no version either, and would otherwise
    // come out as not_met instead of unchecked.
    if (is_unreadable_message(field_text))
        return Mark::unchecked;
    if (contains_required_version(field_text, required_version))
        return Mark::met;
    return Mark::not_met;
}

bool marks_part_from_verdict(std::string_view verdict, Mark agent, Mark virusscan)
{
    const bool both_met = agent == Mark::met && virusscan == Mark::met;
    if (verdict == not_ready_message)
        return both_met;
    if (verdict == ready_message || verdict == up_to_date_message)
        return !both_met;
    return false;
}

} // namespace probes
