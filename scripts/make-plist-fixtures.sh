#!/usr/bin/env bash
# Remakes the binary property-list fixtures from their XML sources with libplist's plistutil,
# writes the receipt and system version fixtures again in every other encoding a Mac reads
# (UTF-16 XML in both byte orders, Latin-1 XML, old-style text, the strings form), writes the
# probes' fixtures of what a Mac reads otherwise than strict XML and of what it refuses, and
# refreshes the property-list fuzzer's seed corpus from them all.
# Usage: scripts/make-plist-fixtures.sh
set -euo pipefail
cd "$(dirname "$0")/.."

fixtures=tests/data/plist
probes=tests/data/probes
corpus=tests/fuzz/corpus/propertylist

for source in "$fixtures"/*.xml; do
    case "$source" in *.utf16??.xml | *.latin1.xml) continue ;; esac
    plistutil -i "$source" -o "${source%.xml}.bplist" -f bin
done

# The XML with its declaration naming another encoding, in that encoding.
xml_in() {
    local name=$1 iconv_name=$2
    sed "s/encoding=\"UTF-8\"/encoding=\"$name\"/" | iconv -f UTF-8 -t "$iconv_name"
}

# The text entries of a flat XML dictionary as old-style pairs: `quoted` quotes every key and
# value, as a strings file is written; `plain` leaves unquoted what needs no quotes.
old_style_pairs() {
    local quoting=$1
    awk -v quoting="$quoting" '
        function word(text) {
            if (quoting == "plain" && text ~ /^[A-Za-z0-9_$\/:.-]+$/)
                return text
            return "\"" text "\""
        }
        match($0, /<key>.*<\/key>/) { key = substr($0, RSTART + 5, RLENGTH - 11); next }
        match($0, /<string>.*<\/string>/) {
            printf "%s%s = %s;\n", indent, word(key), word(substr($0, RSTART + 8, RLENGTH - 17))
        }
    ' indent="$([ "$quoting" = plain ] && printf '\t')"
}

# write SOURCE BASE: the receipt or system version file SOURCE as BASE.<encoding> beside it.
write_encodings() {
    local source=$1 base=$2
    { printf '\xfe\xff'; xml_in UTF-16 UTF-16BE <"$source"; } >"$base.utf16be.xml"
    { printf '\xff\xfe'; xml_in UTF-16 UTF-16LE <"$source"; } >"$base.utf16le.xml"
    xml_in ISO-8859-1 LATIN1 <"$source" >"$base.latin1.xml"
    { printf '// The same entries in old-style text\n{\n'; old_style_pairs plain <"$source"
      printf '}\n'; } >"$base.oldstyle.plist"
    { printf '/* The same entries in the strings form */\n'; old_style_pairs quoted <"$source"
    } >"$base.strings"
}

# with_entry SOURCE ENTRY: SOURCE with ENTRY, lines of XML, added at the end of its dictionary.
with_entry() {
    local source=$1 entry=$2
    awk -v entry="$entry" '/^<\/dict>$/ { printf "%s\n", entry } { print }' "$source"
}

# with_version SOURCE KEY VALUE: SOURCE with the value of KEY written as VALUE.
with_version() {
    local source=$1 key=$2 value=$3
    awk -v key="<key>$key</key>" -v value="$value" '
        BEGIN { gsub(/&/, "\\\\&", value) }
        found { sub(/<string>.*<\/string>/, "<string>" value "</string>"); found = 0 }
        index($0, key) { found = 1 }
        { print }' "$source"
}

# write_mac_readings SOURCE BASE KEY: the forms that a Mac reads otherwise than strict XML, as
# BASE.<form>, each holding the entries of SOURCE, whose KEY holds the version.
write_mac_readings() {
    local source=$1 base=$2 key=$3
    # The byte-order mark decides, whatever the declaration says.
    { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE <"$source"; } >"$base.utf16-declared-utf8.xml"
    sed 's/<string>installer</<string>\xe3\x82\xa4\xe3\x83\xb3\xe3\x82\xb9\xe3\x83\x88\xe3\x83\xbc\xe3\x83\xa9</' "$source" |
        xml_in Shift_JIS SHIFT_JIS >"$base.shift-jis.xml"
    xml_in EUC-KR EUC-KR <"$source" >"$base.euc-kr.xml"
    # Whatever follows the root is not read: NUL padding, a second document.
    { cat "$source"; head -c 4096 /dev/zero; } >"$base.nul-padded.plist"
    { cat "$source"; with_version "$source" "$key" 9.9.9; } >"$base.second-document.plist"
    with_entry "$source" $'\t<key>Count</key>\n\t<integer>- 5</integer>
\t<key>Checksum</key>\n\t<data>MTAu*Mi4x!</data>
\t<key>Ratio</key>\n\t<real>&#49;.5</real>
\t<key>Note</key>\n\t<string>a ]]> b &#0; &#xD800;</string>' >"$base.mac-leniencies.plist"
}

# write_refusals SOURCE BASE: the values that a Mac refuses, which spoil the whole file, each in
# SOURCE as BASE-<refusal>.plist.
write_refusals() {
    local source=$1 base=$2
    with_entry "$source" $'\t<key>Count</key>\n\t<integer>18446744073709551616</integer>' \
        >"$base-integer-beyond-64-bits.plist"
    with_entry "$source" $'\t<key>Count</key>\n\t<integer>5 </integer>' \
        >"$base-integer-with-a-blank-after.plist"
    with_entry "$source" $'\t<key>Date</key>\n\t<date> 2016-10-04T09:12:44Z </date>' \
        >"$base-date-with-blanks.plist"
    with_entry "$source" $'\t<key>Checksum</key>\n\t<data/>' >"$base-empty-data-element.plist"
    with_entry "$source" $'\t<key>Note</key>\n\t<string>a <!-- b --></string>' \
        >"$base-comment-in-a-string.plist"
}

write_encodings "$fixtures/receipt.xml" "$fixtures/receipt"
write_encodings "$fixtures/system-version.xml" "$fixtures/system-version"
write_encodings "$probes/receipt-10.2.1.plist" "$probes/receipt-10.2.1"
write_encodings "$probes/system-10.12.1.plist" "$probes/system-10.12.1"
write_mac_readings "$probes/receipt-10.2.1.plist" "$probes/receipt-10.2.1" PackageVersion
write_mac_readings "$probes/system-10.12.1.plist" "$probes/system-10.12.1" ProductVersion
write_refusals "$probes/receipt-10.2.1.plist" "$probes/receipt"
write_refusals "$probes/system-10.12.1.plist" "$probes/system"
# The texts that show in the field as a Mac reads them, and where the checker differs.
with_version "$probes/receipt-10.2.1.plist" PackageVersion '10.2.1 &#xD83D;&#xDE00;' \
    >"$probes/receipt-surrogate-pair-version.plist"
with_version "$probes/receipt-10.2.1.plist" PackageVersion '10.2.1 &#x1F600;' \
    >"$probes/receipt-reference-beyond-16-bits-version.plist"
with_version "$probes/receipt-10.2.1.plist" PackageVersion $'10.2.1\r\n' \
    >"$probes/receipt-carriage-return-version.plist"

mkdir -p "$corpus"
cp "$fixtures"/*.xml "$fixtures"/*.bplist "$fixtures"/*.oldstyle.plist "$fixtures"/*.strings \
    "$corpus"/
