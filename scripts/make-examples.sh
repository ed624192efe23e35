#!/usr/bin/env bash
# Writes the property lists of the example machines in examples/: the receipts and system
# version files, in the XML encoding, the binary one, old-style text, the strings form and XML
# saved as UTF-16 or Latin-1, UTF-16 XML whose declaration says UTF-8 and XML padded with NUL
# bytes, as real Macs have them all.
# The agent configuration files are plain text and kept by hand beside them. Run it again after
# changing a version here; the output is committed so that the demo needs no plistutil.
set -euo pipefail
cd "$(dirname "$0")/../examples"

readonly receipt=private/var/db/receipts/com.mcafee.virusscan.plist
readonly system_version=System/Library/CoreServices/SystemVersion.plist

plist_header() {
    cat <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
XML
}

plist_footer() {
    printf '</dict>\n</plist>\n'
}

string_entry() {
    printf '\t<key>%s</key>\n\t<string>%s</string>\n' "$1" "$2"
}

receipt_xml() {
    local version=$1
    plist_header
    string_entry InstallPrefixPath /
    string_entry InstallProcessName installer
    string_entry PackageFileName McAfee-VirusScan.pkg
    string_entry PackageIdentifier com.mcafee.virusscan
    string_entry PackageVersion "$version"
    plist_footer
}

system_version_xml() {
    local version=$1 build=$2
    plist_header
    string_entry ProductBuildVersion "$build"
    string_entry ProductName "Mac OS X"
    string_entry ProductUserVisibleVersion "$version"
    string_entry ProductVersion "$version"
    plist_footer
}

# The receipt in old-style text, as older installers and hand-edited receipts have it.
receipt_old_style() {
    local version=$1
    cat <<OLDSTYLE
// Written by hand after the installer's receipt
{
    InstallPrefixPath = "/";
    InstallProcessName = installer;
    PackageFileName = "McAfee-VirusScan.pkg";
    PackageIdentifier = com.mcafee.virusscan;
    PackageVersion = "$version";
}
OLDSTYLE
}

# The system version file in old-style text.
system_version_old_style() {
    local version=$1 build=$2
    cat <<OLDSTYLE
{
    ProductBuildVersion = $build;
    ProductName = "Mac OS X";
    ProductUserVisibleVersion = "$version";
    ProductVersion = "$version";
}
OLDSTYLE
}

# The receipt as the pairs of a strings file, without the braces.
receipt_strings() {
    local version=$1
    cat <<STRINGS
/* The installer's receipt, written as a strings file */
"InstallPrefixPath" = "/";
"PackageIdentifier" = "com.mcafee.virusscan";
"PackageVersion" = "$version";
STRINGS
}

# The system version file with a copyright line, whose sign is not ASCII, for the encodings that
# differ from UTF-8 only there.
system_version_with_copyright_xml() {
    system_version_xml "$@" | sed 's|^</dict>|\t<key>ProductCopyright</key>\n\t<string>© 1983-2016 Apple Inc.</string>\n</dict>|'
}

# write_utf16 MACHINE FILE BE|LE: the text on standard input saved as UTF-16 in that byte order
# after its byte-order mark, an XML declaration saying so.
write_utf16() {
    local machine=$1 file=$2 order=$3 mark
    mark=$([ "$order" = BE ] && echo '\xfe\xff' || echo '\xff\xfe')
    mkdir -p "$machine/$(dirname "$file")"
    {
        printf '%b' "$mark"
        sed 's/encoding="UTF-8"/encoding="UTF-16"/' | iconv -f UTF-8 -t "UTF-16$order"
    } >"$machine/$file"
}

# write_utf16_as_labelled MACHINE FILE: the XML on standard input saved as little-endian UTF-16
# after its byte-order mark, its declaration still saying UTF-8, as a careless converter leaves
# it; the mark decides.
write_utf16_as_labelled() {
    local machine=$1 file=$2
    mkdir -p "$machine/$(dirname "$file")"
    { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE; } >"$machine/$file"
}

# write_nul_padded MACHINE FILE: the XML on standard input followed by NUL bytes up to a block of
# 4 KiB, as a disk image or a copy cut to blocks leaves it; nothing after the root is read.
write_nul_padded() {
    local machine=$1 file=$2
    mkdir -p "$machine/$(dirname "$file")"
    cat >"$machine/$file"
    truncate --size=4096 "$machine/$file"
}

# write_latin1 MACHINE FILE: the XML on standard input saved in Latin-1, its declaration saying so.
write_latin1() {
    local machine=$1 file=$2
    mkdir -p "$machine/$(dirname "$file")"
    sed 's/encoding="UTF-8"/encoding="ISO-8859-1"/' | iconv -f UTF-8 -t LATIN1 >"$machine/$file"
}

# write_text MACHINE FILE: the text on standard input, as it stands.
write_text() {
    local machine=$1 file=$2
    mkdir -p "$machine/$(dirname "$file")"
    cat >"$machine/$file"
}

# write MACHINE FILE xml|bin: the XML on standard input, stored in the chosen encoding.
write() {
    local machine=$1 file=$2 encoding=$3
    mkdir -p "$machine/$(dirname "$file")"
    plistutil -i - -o "$machine/$file" -f "$encoding"
}

receipt_xml 10.2.1 | write up-to-date "$receipt" bin
system_version_xml 10.12.1 16B2657 | write up-to-date "$system_version" xml

receipt_xml 10.2.1 | write ready "$receipt" xml
system_version_xml 10.11.6 15G31 | write ready "$system_version" bin

receipt_xml 10.2.1 | write old-agent "$receipt" xml
system_version_xml 10.11.6 15G31 | write old-agent "$system_version" xml

receipt_xml 10.2.1 | write old-os "$receipt" bin
system_version_xml 10.9.5 13F34 | write old-os "$system_version" bin

receipt_xml 10.2.1 | write missing-agent "$receipt" bin
system_version_xml 10.12.1 16B2657 | write missing-agent "$system_version" bin

receipt_xml 10.2.1 | write exactly-10.12 "$receipt" xml
system_version_xml 10.12 16A323 | write exactly-10.12 "$system_version" xml

receipt_old_style 10.2.1 | write_text other-encodings "$receipt"
system_version_xml 10.12.1 16B2657 | write_utf16 other-encodings "$system_version" BE

receipt_strings 10.2.1 | write_utf16 strings-and-latin1 "$receipt" LE
system_version_with_copyright_xml 10.11.6 15G31 | write_latin1 strings-and-latin1 "$system_version"

receipt_xml 10.2.1 | write_utf16 utf16-and-old-style "$receipt" LE
system_version_old_style 10.12.2 16C67 | write_text utf16-and-old-style "$system_version"

receipt_xml 10.2.1 | write_utf16_as_labelled padded-and-mislabelled "$receipt"
system_version_xml 10.10.5 14F27 | write_nul_padded padded-and-mislabelled "$system_version"

# A receipt cut off halfway, as an interrupted copy leaves it: its trailer, which locates
# everything else in a binary property list, is gone.
receipt_xml 10.2.1 | write damaged "$receipt" bin
truncate --size="$(($(stat -c %s "damaged/$receipt") / 2))" "damaged/$receipt"
system_version_xml 10.11.6 15G31 | write damaged "$system_version" xml
