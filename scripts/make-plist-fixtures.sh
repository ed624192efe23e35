#!/usr/bin/env bash
# Remakes the binary property-list fixtures from their XML sources with libplist's plistutil,
# writes the receipt and system version fixtures again in every other encoding a Mac reads
# (UTF-16 XML in both byte orders, Latin-1 XML, old-style text, the strings form), and refreshes
# the property-list fuzzer's seed corpus from them all.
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

write_encodings "$fixtures/receipt.xml" "$fixtures/receipt"
write_encodings "$fixtures/system-version.xml" "$fixtures/system-version"
write_encodings "$probes/receipt-10.2.1.plist" "$probes/receipt-10.2.1"
write_encodings "$probes/system-10.12.1.plist" "$probes/system-10.12.1"

mkdir -p "$corpus"
cp "$fixtures"/*.xml "$fixtures"/*.bplist "$fixtures"/*.oldstyle.plist "$fixtures"/*.strings \
    "$corpus"/
