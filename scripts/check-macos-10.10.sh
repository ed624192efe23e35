#!/usr/bin/env bash
# Checks that the toolkit-free core needs nothing of the C++ library that OS X 10.10 lacks.
#
# For Apple's targets, libc++ marks each part of the library that a Mac gets only with a later
# system as unavailable before it: std::filesystem (10.15), std::optional::value, std::get and
# std::visit on variants and std::any_cast, which throw the exceptions of 10.13,
# std::shared_mutex and std::uncaught_exceptions (10.12), aligned new (10.14), waiting on an
# atomic (11), std::to_chars for floating point, std::format and std::pmr (13 and 14); it has
# no atomic shared pointer at all. So each source of the core is compiled here, syntax only,
# against libc++'s headers for a Mac with OS X 10.10, and clang refuses every use of them with
# its file and line. Nothing is linked, so Linux's C headers can stand in for the Mac's.
#
# The core is found by folder, so that what is added to it later is checked too: the delegate
# in app/, everything in probes/, and platform/ with its services but without its toolkits. Each sample in tests/data/macos-10.10 uses one of those parts and must be refused
# first, so that the check cannot pass because the markings are off.
set -euo pipefail
cd "$(dirname "$0")/.."

clang_bin=$(dirname "$(readlink -f "$(command -v clang++)")")
libcxx_headers=$clang_bin/../include/c++/v1
c_headers=/usr/include/$(gcc -dumpmachine)

overrides=$(mktemp -d)
trap 'rm -rf "$overrides"' EXIT
# Debian builds libc++ with the availability markings turned off; its settings otherwise.
grep -v '_LIBCPP_HAS_NO_VENDOR_AVAILABILITY_ANNOTATIONS' "$libcxx_headers/__config_site" \
    >"$overrides/__config_site"
# On Apple's targets libc++ takes these locale functions from the Mac's <xlocale.h>, which
# glibc has not; declaring them is enough, as nothing is linked.
cat >"$overrides/xlocale.h" <<'EOF'
#include <locale.h>
#include <stddef.h>
int sscanf_l(const char *, locale_t, const char *, ...);
int snprintf_l(char *, size_t, locale_t, const char *, ...);
int asprintf_l(char **, locale_t, const char *, ...);
EOF

flags=(
    -std=c++20 -fsyntax-only -Werror
    -target x86_64-apple-macosx10.10
    # Apple's clang defines __nonnull as a nullability keyword; glibc's headers define their own.
    -U__nonnull
    # What clang defines for C++ on Linux, so that glibc declares the POSIX functions libc++ uses.
    -D_GNU_SOURCE
    # glibc's ctype macros dereference the locale, which libc++ passes as 0 on Apple's targets.
    -D__NO_CTYPE
    -nostdinc++ -isystem "$overrides" -isystem "$libcxx_headers" -isystem "$c_headers"
    # Headers are compiled alone as well, to check each on its own.
    -Wno-pragma-once-outside-header
    -I app -I probes -I platform -I platform/propertylist -I platform/text
    # The private headers are compiled alone too, as their own targets compile them.
    -DSIERRA_PROPERTYLIST_INTERNALS -DSIERRA_TEXT_INTERNALS
)
read -r -a libplist_flags <<<"$(pkg-config --cflags libplist-2.0)"
# The flags go to clang through a file, so that xargs can compile the sources side by side.
printf '%s\n' "${flags[@]}" "${libplist_flags[@]}" >"$overrides/flags"
jobs=$(nproc)

shopt -s nullglob
samples=(tests/data/macos-10.10/*.cpp)
core=(app/appdelegate.h app/appdelegate.cpp probes/*.h probes/*.cpp platform/*.h platform/*.cpp
    platform/propertylist/*.h platform/propertylist/*.cpp platform/text/*.h platform/text/*.cpp)

# shellcheck disable=SC2016 # the inner shell expands its own arguments
accepted=$(printf '%s\0' "${samples[@]}" | xargs -0 -n 1 -P "$jobs" sh -c \
    'clang++ "@$0" -x c++ "$1" 2>/dev/null && echo "  $1"; true' "$overrides/flags")
if [[ -n $accepted ]]; then
    echo "These uses of what OS X 10.10 lacks were not refused, so the check sees nothing:" >&2
    echo "$accepted" >&2
    exit 1
fi

if ! printf '%s\0' "${core[@]}" | xargs -0 -n 1 -P "$jobs" clang++ "@$overrides/flags" -x c++; then
    echo "The core needs more than OS X 10.10 offers: see clang's errors above" >&2
    exit 1
fi
echo "All ${#core[@]} sources of the core build for OS X 10.10," \
    "and all ${#samples[@]} samples of what it lacks were refused"
