#!/usr/bin/env bash
# Checks that the toolkit-free core needs nothing of the C++ library that OS X 10.10 lacks.
#
# For Apple's targets, libc++ marks each part of the library that a Mac gets only with a later
# system as unavailable before it: std::filesystem (10.15), std::optional::value, std::get and
# std::visit on variants and std::any_cast, which throw the exceptions of 10.13, std::to_chars
# for floating point, std::shared_mutex (10.12), aligned new, std::uncaught_exceptions and
# more. So each source of the core is compiled here, syntax only, against libc++'s headers for
# a Mac with OS X 10.10, and clang refuses every use of them with its file and line. Nothing is
# linked, so Linux's C headers can stand in for the Mac's.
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
    -I app -I probes -I platform
)
read -r -a libplist_flags <<<"$(pkg-config --cflags libplist-2.0)"

# The core: the delegate, the probes and the platform's services without the window toolkit.
shopt -s nullglob
sources=(
    app/appdelegate*.h app/appdelegate*.cpp
    probes/*.h probes/*.cpp
    platform/objects.h platform/statusfield.h platform/applicationdelegate.h
    platform/atomicproperty.h
    platform/files.h platform/files.cpp
    platform/text.h platform/text.cpp
    platform/casefolding.h platform/casefolding.cpp
    platform/propertylist.h platform/propertylist.cpp
    platform/binarypropertylist.h platform/binarypropertylist.cpp
    platform/xmlpropertylist.h platform/xmlpropertylist.cpp
)

failed=0
for source in "${sources[@]}"; do
    if ! clang++ "${flags[@]}" "${libplist_flags[@]}" -x c++ "$source"; then
        failed=$((failed + 1))
    fi
done

if ((failed > 0)); then
    echo "$failed of ${#sources[@]} sources of the core need more than OS X 10.10 offers" >&2
    exit 1
fi
echo "All ${#sources[@]} sources of the core build for OS X 10.10"
