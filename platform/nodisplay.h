#pragma once

#include <cstdio>
#include <string_view>

namespace platform {

// Said by either toolkit's application when it cannot show its window, in place of the toolkit's
// own words, as one line after the program's name. Written with stdio, as iostreams would set up
// their streams and locale at every start for this one line. When standard error itself fails
// there is nowhere left to say so, and the exit status still tells.
inline void sayTheWindowCannotStart(int argc, char *argv[], std::string_view reason)
{
    if (argc > 0 && argv[0] != nullptr) {
        const std::string_view path = argv[0];
        const std::string_view program = path.substr(path.find_last_of('/') + 1);
        static_cast<void>(
            std::fprintf(stderr, "%.*s: ", static_cast<int>(program.size()), program.data()));
    }
    static_cast<void>(
        std::fprintf(stderr, "%.*s\n", static_cast<int>(reason.size()), reason.data()));
}

// When the session names nowhere to show a window at all.
inline void sayThereIsNoDisplay(int argc, char *argv[])
{
    sayTheWindowCannotStart(argc, argv, "no graphical display; start it in a desktop session");
}

} // namespace platform
