#!/usr/bin/env bash
# Runs a command on a "machine": a folder laid out like the root of a Mac, holding any of
#   etc/cma.d/EPOAGENT3700MACX/config.xml
#   private/var/db/receipts/com.mcafee.virusscan.plist
#   System/Library/CoreServices/SystemVersion.plist
# The command sees the host as it is (the display, the session and accessibility buses, fonts,
# /usr, /etc, /tmp), except that the folders of those three files are the machine's own and
# that /etc is made of links into the host's /etc, which is mounted at /.host-etc. It all
# happens in a private mount namespace, so nothing on the host's real paths is created,
# changed or mounted. The folders are bound rather than the files, so that a file added to or
# removed from the machine while the command runs shows through at once.
#
#   scripts/run-with-machine.sh MACHINE COMMAND [ARGUMENT...]
#   scripts/run-with-machine.sh --check     exits 0 when private mounts can be made here
#
# The command's exit status is returned. Status 125 means the sandbox could not be made:
# bubblewrap is missing, or this kernel refuses user namespaces to users other than root.
set -euo pipefail

readonly machine_folders=(
    etc/cma.d/EPOAGENT3700MACX
    private/var/db/receipts
    System/Library/CoreServices
)

usage() {
    echo "usage: $0 MACHINE COMMAND [ARGUMENT...] | $0 --check" >&2
    exit 2
}

can_sandbox() {
    command -v bwrap >/dev/null && bwrap --dev-bind / / true 2>/dev/null
}

explain_no_sandbox() {
    if ! command -v bwrap >/dev/null; then
        echo "$0: bubblewrap (bwrap) is not installed: apt-get install bubblewrap" >&2
    else
        echo "$0: this kernel does not let $(id -un) make a private mount namespace" \
            "(unprivileged user namespaces are off); run as root, e.g. with sudo" >&2
    fi
}

# The host's root, entry by entry, on the sandbox's own root, so that it can take folders the
# host lacks (/private, /System) without creating them on the host. Symbolic links such as
# /bin -> usr/bin are made again as links so that they keep resolving inside the sandbox.
mirror_root() {
    local entry
    for entry in /* /.[!.]*; do
        [ -e "$entry" ] || [ -L "$entry" ] || continue
        case $entry in
            /proc | /etc | /private | /System) continue ;;
        esac
        if [ -L "$entry" ]; then
            sandbox+=(--symlink "$(readlink "$entry")" "$entry")
        else
            sandbox+=(--dev-bind "$entry" "$entry")
        fi
    done
    sandbox+=(--proc /proc)
}

# /etc is a folder of the sandbox's own too, so that /etc/cma.d can exist only inside it. Its
# entries are links into the host's /etc, mounted aside: one mount instead of one per entry
# keeps the start quick. The host's own links are made again as they are, because some readers
# take a link's target for information (/etc/localtime names the time zone).
mirror_etc() {
    local entry
    sandbox+=(--ro-bind /etc "$host_etc" --dir /etc)
    for entry in /etc/* /etc/.[!.]*; do
        [ -e "$entry" ] || [ -L "$entry" ] || continue
        [ "$entry" = /etc/cma.d ] && continue
        if [ -L "$entry" ]; then
            sandbox+=(--symlink "$(readlink "$entry")" "$entry")
        else
            sandbox+=(--symlink "$host_etc/${entry#/etc/}" "$entry")
        fi
    done
}

mount_machine_folders() {
    local folder
    for folder in "${machine_folders[@]}"; do
        sandbox+=(--dir "/$folder")
        if [ -d "$machine/$folder" ]; then
            sandbox+=(--ro-bind "$machine/$folder" "/$folder")
        fi
    done
}

[ $# -ge 1 ] || usage
if [ "$1" = --check ]; then
    can_sandbox
    exit
fi
[ $# -ge 2 ] || usage
[ -d "$1" ] || { echo "$0: no machine folder $1" >&2; exit 2; }
machine=$(cd "$1" && pwd -P)
shift
can_sandbox || { explain_no_sandbox; exit 125; }

readonly host_etc=/.host-etc
sandbox=(--die-with-parent)
mirror_root
mirror_etc
mount_machine_folders
exec bwrap "${sandbox[@]}" --chdir "$PWD" -- "$@"
