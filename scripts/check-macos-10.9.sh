#!/usr/bin/env bash
# Checks that the toolkit-free core builds for OS X 10.9, the oldest Mac the application starts
# on, by what the compiler and the objects themselves say rather than by a list of features:
#
# 1. The C++ library. For Apple's targets, libc++ marks each part of itself that a Mac gets only
#    with a later system as unavailable before it (std::filesystem from 10.15, the throwing
#    accessors of optional, variant and any from 10.13, ...). Each source of the core is compiled,
#    syntax only, for x86_64-apple-macosx10.9 against libc++'s headers with those marks turned on,
#    so that clang refuses every use with its file and line. glibc stands in for the Mac's C
#    headers in its POSIX and BSD form, without its GNU extensions, which a Mac has not either.
# 2. The C library, which carries no such marks here. The C functions that the core's objects
#    call (nm) are held against scripts/macos-10.9-functions.txt, what 10.9's libSystem has.
#
# The core is what a configuration of the libcxx preset (SIERRA_CORE_ONLY) compiles outside the
# tests: each source is taken from its compile_commands.json with its own include folders and
# definitions, so that sources moved or added later are checked without being named here, and
# headers are checked through the sources that include them; the objects are that build's. Each
# sample in tests/data/macos-10.9/headers must be refused by the first check and each in
# tests/data/macos-10.9/symbols by the second, so that neither can pass by seeing nothing.
#
#   scripts/check-macos-10.9.sh
#   CLANG=clang++-13 LIBCXX_HEADERS=DIR scripts/check-macos-10.9.sh   the first with another clang
set -euo pipefail
cd "$(dirname "$0")/.."

cxx=${CLANG:-clang++}
libcxx_headers=${LIBCXX_HEADERS:-$(dirname "$(readlink -f "$(command -v "$cxx")")")/../include/c++/v1}
build="build-libcxx"
functions=scripts/macos-10.9-functions.txt
jobs=$(nproc)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

configure_core() {
    if ! cmake --preset libcxx >"$work/configure.log" 2>&1; then
        cat "$work/configure.log" >&2
        echo "The libcxx preset does not configure, so the core's sources are not known" >&2
        exit 1
    fi
}

# For each source of the core, a line "SOURCE<TAB>OBJECT" in $work/core and a file of its
# include folders and definitions in $work/flags/, named by its line's number.
list_core() {
    mkdir "$work/flags"
    python3 - "$build/compile_commands.json" "$PWD" "$work" <<'EOF'
import json, os, shlex, sys

database, source_dir, work = sys.argv[1:]
build_dir = os.path.dirname(os.path.abspath(database))
# What decides how a source reads: its include folders, macros and language. The rest (warnings,
# optimisation, the Linux build's hardening) says how Linux's objects are made.
kept_with_value = ("-I", "-isystem", "-iquote", "-idirafter", "-include", "-D", "-U")


def is_core(path):
    for root in (build_dir, source_dir):
        relative = os.path.relpath(path, root)
        if not relative.startswith(".."):
            return not relative.startswith("tests" + os.sep)
    return False


def quoted(argument):
    return '"' + argument.replace("\\", "\\\\").replace('"', '\\"') + '"'


def include_flags(arguments, directory):
    flags, rest = [], iter(arguments[1:])
    for argument in rest:
        if argument.startswith("-std="):
            flags.append(argument)
            continue
        option = next((o for o in kept_with_value if argument.startswith(o)), None)
        if option is None:
            continue
        value = argument[len(option):] or next(rest, "")
        if option not in ("-D", "-U"):
            flags += [option, os.path.join(directory, value)]
        elif not value.startswith("_FORTIFY_SOURCE"):
            flags.append(option + value)
    return flags


def object_of(arguments, directory):
    for i, argument in enumerate(arguments[:-1]):
        if argument == "-o":
            return os.path.normpath(os.path.join(directory, arguments[i + 1]))
    return ""


with open(database) as f:
    entries = json.load(f)
core = [entry for entry in entries
        if is_core(os.path.normpath(os.path.join(entry["directory"], entry["file"])))]
with open(os.path.join(work, "core"), "w") as listing:
    for number, entry in enumerate(core):
        directory = entry["directory"]
        arguments = entry.get("arguments") or shlex.split(entry["command"])
        with open(os.path.join(work, "flags", str(number)), "w") as flags:
            flags.write("".join(quoted(a) + "\n" for a in include_flags(arguments, directory)))
        source = os.path.normpath(os.path.join(directory, entry["file"]))
        listing.write(f"{source}\t{object_of(arguments, directory)}\n")
EOF
    if [[ ! -s $work/core ]]; then
        echo "$build/compile_commands.json lists no source of the core" >&2
        exit 1
    fi
}

# How a source is compiled for the Mac: the target, libc++'s headers with their marks and the
# C headers standing in for the Mac's.
write_mac_flags() {
    local overrides=$work/overrides
    mkdir "$overrides"
    # Debian builds libc++ with the availability marks turned off in its settings; these are
    # its settings with them on.
    cat >"$overrides/__config_site" <<'EOF'
#include_next <__config_site>
#undef _LIBCPP_HAS_NO_VENDOR_AVAILABILITY_ANNOTATIONS
EOF
    # On Apple's targets libc++ takes the BSD locale functions from the Mac's <xlocale.h>, which
    # glibc has not; declaring them is enough, as nothing is linked.
    cat >"$overrides/xlocale.h" <<'EOF'
#include <locale.h>
#include <stddef.h>
int sscanf_l(const char *, locale_t, const char *, ...);
int snprintf_l(char *, size_t, locale_t, const char *, ...);
int asprintf_l(char **, locale_t, const char *, ...);
long long strtoll_l(const char *, char **, int, locale_t);
unsigned long long strtoull_l(const char *, char **, int, locale_t);
float strtof_l(const char *, char **, locale_t);
double strtod_l(const char *, char **, locale_t);
long double strtold_l(const char *, char **, locale_t);
EOF
    local flags=(
        -fsyntax-only -Werror
        -target x86_64-apple-macosx10.9
        # Apple's clang defines these as nullability keywords; glibc's headers define their own.
        -U__nonnull -U__nullable
        # POSIX and BSD, as a Mac has them, but none of glibc's GNU extensions (O_PATH, pipe2).
        -D_DEFAULT_SOURCE
        # glibc's ctype macros dereference the locale, which libc++ passes as 0 on Apple's targets.
        -D__NO_CTYPE
        -nostdinc++ -isystem "$overrides" -isystem "$libcxx_headers"
        -isystem "/usr/include/$(gcc -dumpmachine)"
    )
    printf '"%s"\n' "${flags[@]}" >"$work/mac-flags"
    # The samples are compiled in the core's language.
    grep -h -e '^"-std=' "$work/flags/0" >"$work/sample-flags" || echo '"-std=c++20"' >"$work/sample-flags"
}

# Compiles each pair "FLAGS-FILE SOURCE" of the NUL-separated input for the Mac, and prints
# "accepted SOURCE" or "refused SOURCE" for each; with --errors clang's errors go to stderr.
compile_for_mac() {
    local errors=/dev/null
    [[ ${1:-} != --errors ]] || errors=/dev/stderr
    # shellcheck disable=SC2016 # the inner shell expands its own arguments
    xargs -0 -n 2 -P "$jobs" sh -c '
        log=$(mktemp)
        if "$0" "@$1" "@$3" -x c++ "$4" 2>"$log"; then echo "accepted $4"
        else cat "$log" >"$2"; echo "refused $4"; fi
        rm -f "$log"' "$cxx" "$work/mac-flags" "$errors"
}

check_headers() {
    local samples=(tests/data/macos-10.9/headers/*.cpp) accepted refused
    accepted=$(for sample in "${samples[@]}"; do printf '%s\0%s\0' "$work/sample-flags" "$sample"; done |
        compile_for_mac | sed -n 's/^accepted //p')
    if [[ -n $accepted ]]; then
        echo "These uses of what OS X 10.9 lacks compiled for it, so the check sees nothing:" >&2
        echo "$accepted" >&2
        exit 1
    fi
    refused=$(cut -f 1 "$work/core" | awk '{ printf "%s/flags/%d%c%s%c", w, NR - 1, 0, $0, 0 }' w="$work" |
        compile_for_mac --errors | sed -n 's/^refused //p')
    if [[ -n $refused ]]; then
        echo "The core uses what OS X 10.9 lacks: see clang's errors above" >&2
        exit 1
    fi
    echo "All $(wc -l <"$work/core") sources of the core compile for OS X 10.9, and all ${#samples[@]} samples of what it lacks were refused"
}

# The C functions an object calls, as a source names them: glibc's names for errno, assert
# and the checked and ISO forms of a function are turned back into the function's.
c_calls() {
    nm --undefined-only --format=just-symbols "$@" | grep -v '^_Z' |
        sed -E -e 's/^__errno_location$/errno/' -e 's/^__assert_fail$/assert/' \
            -e 's/^__isoc(99|23)_//' -e 's/^__(.+)_chk$/\1/' | sort -u
}

# The C functions of the objects that 10.9's C library has not; the core's own are left out.
missing_from_macos() {
    comm -23 <(c_calls "$@") <(nm --defined-only --format=just-symbols "$@" | sort -u) |
        comm -23 - <(grep -v -e '^#' -e '^$' "$functions" | sort -u)
}

# The core's compiler and flags, for objects made as the core's are.
sample_compiler() {
    python3 - "$build/compile_commands.json" "$(head -n 1 "$work/core" | cut -f 1)" <<'EOF'
import json, shlex, sys
database, source = sys.argv[1:]
for entry in json.load(open(database)):
    if entry["file"] == source:
        arguments = entry.get("arguments") or shlex.split(entry["command"])
        skip = False
        for argument in arguments:
            if skip or argument in ("-o", "-c"):
                skip = argument in ("-o", "-c")
                continue
            if argument != source and not argument.startswith("-W"):
                print(argument)
        break
EOF
}

check_symbols() {
    local samples=(tests/data/macos-10.9/symbols/*.cpp) compiler sample accepted=() objects
    mapfile -t compiler < <(sample_compiler)
    for sample in "${samples[@]}"; do
        if ! "${compiler[@]}" -c "$sample" -o "$work/sample.o"; then
            echo "The sample $sample does not build, so it shows nothing" >&2
            exit 1
        fi
        [[ -n $(missing_from_macos "$work/sample.o") ]] || accepted+=("$sample")
    done
    if [[ ${#accepted[@]} -gt 0 ]]; then
        echo "These calls of what OS X 10.9's C library lacks were not refused, so the check sees nothing:" >&2
        printf '  %s\n' "${accepted[@]}" >&2
        exit 1
    fi

    mapfile -t objects < <(cut -f 2 "$work/core")
    if ! cmake --build "$build" -j "$jobs" --target "${objects[@]#"$PWD/$build/"}" >"$work/build.log" 2>&1; then
        cat "$work/build.log" >&2
        echo "The core's objects do not build" >&2
        exit 1
    fi
    local missing
    missing=$(missing_from_macos "${objects[@]}")
    if [[ -n $missing ]]; then
        echo "The core calls C functions that OS X 10.9 has not (not in $functions):" >&2
        # shellcheck disable=SC2001 # one indent for each line
        sed 's/^/  /' <<<"$missing" >&2
        exit 1
    fi
    echo "All ${#objects[@]} objects of the core call only C functions OS X 10.9 has, and all ${#samples[@]} samples of what it lacks were refused"
}

configure_core
list_core
write_mac_flags
check_headers
check_symbols
