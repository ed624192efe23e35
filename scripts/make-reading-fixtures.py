#!/usr/bin/env python3
"""Writes the probe fixtures that show where the platform's reader takes old-style, strings-form
and binary files beyond their grammar, or refuses ones the grammar takes: a receipt and a system
version file for each, into tests/data/probes.

Usage: scripts/make-reading-fixtures.py
"""
from pathlib import Path

PROBES = Path(__file__).resolve().parent.parent / "tests" / "data" / "probes"


class BinaryWriter:
    """A binary property list of small objects, one-byte offsets and references."""

    def __init__(self):
        self.objects = []

    def add(self, encoded):
        self.objects.append(encoded)
        return len(self.objects) - 1

    def ascii(self, text):
        return self.add(bytes([0x50 | len(text)]) + text.encode())

    def utf16(self, units):
        return self.add(bytes([0x60 | len(units)]) + b"".join(u.to_bytes(2, "big") for u in units))

    def array(self, references):
        return self.add(bytes([0xA0 | len(references)]) + bytes(references))

    def dictionary(self, pairs):
        keys = bytes(key for key, _ in pairs)
        values = bytes(value for _, value in pairs)
        return self.add(bytes([0xD0 | len(pairs)]) + keys + values)

    def bytes(self, top):
        out = b"bplist00"
        offsets = []
        for encoded in self.objects:
            offsets.append(len(out))
            out += encoded
        table = len(out)
        out += bytes(offsets) + b"\0" * 6 + bytes([1, 1])
        return out + len(self.objects).to_bytes(8, "big") + top.to_bytes(8, "big") + table.to_bytes(8, "big")


def with_other_entry(key, version, other_key, other_value):
    writer = BinaryWriter()
    version_key = writer.ascii(key)
    version_value = writer.ascii(version)
    entry_key = other_key(writer)
    entry_value = other_value(writer)
    return writer.bytes(writer.dictionary([(version_key, version_value), (entry_key, entry_value)]))


def binary_fixtures(base, key, version):
    other = lambda w: w.ascii("Other")
    x = lambda w: w.ascii("x")
    valid = with_other_entry(key, version, other, x)
    unused_byte_set = bytearray(valid)
    unused_byte_set[-32] = 1
    stem = f"{base}-{version}"
    return {
        f"{stem}.integer-key.bplist": with_other_entry(key, version, lambda w: w.add(b"\x10\x07"), x),
        f"{stem}.lone-surrogate.bplist": with_other_entry(
            key, version, lambda w: w.utf16([0x4F, 0xD800]), lambda w: w.utf16([0x61, 0xDC00])),
        f"{stem}.bplist07": b"bplist07" + valid[8:],
        f"{stem}.unused-trailer-byte.bplist": bytes(unused_byte_set),
        f"{stem}.gap-before-trailer.bplist": valid[:-32] + b"\0" + valid[-32:],
        f"{stem}.wide-uid.bplist": with_other_entry(
            key, version, other, lambda w: w.add(b"\x84\x00\x00\x00\x00\x01")),
        f"{stem}.fill-byte.bplist": with_other_entry(key, version, other, lambda w: w.add(b"\x0f")),
        f"{stem}.reference-past-count.bplist": with_other_entry(
            key, version, other, lambda w: w.array([6])),
    }


def lone_surrogate_version():
    writer = BinaryWriter()
    key = writer.ascii("PackageVersion")
    value = writer.utf16([ord(c) for c in "10.2.1"] + [0xD800])
    return writer.bytes(writer.dictionary([(key, value)]))


SEPARATOR = "\u2028".encode()
PARAGRAPH = "\u2029".encode()

TEXTS = {
    "receipt-10.2.1.unknown-escapes.strings": b'"PackageVersion" = "10\\.2\\.1";\n',
    "system-10.12.1.unknown-escapes.strings": b'"ProductVersion" = "10\\.12\\.1";\n',
    "receipt-lone-surrogate.strings": b'"PackageVersion" = "10.2.1\\UD800";\n',
    "receipt-10.2.1.open-comment.strings": b'"PackageVersion" = "10.2.1";\n/* an open comment\n',
    "system-10.12.1.open-comment.plist": b"{ ProductVersion = 10.12.1; } /* an open comment\n",
    "receipt-10.2.1.line-separators.plist": b"{" + SEPARATOR + b"PackageVersion" + PARAGRAPH + b"="
    + SEPARATOR + b'"10.2.1";' + SEPARATOR + b"}\n",
    "receipt-10.2.1.bplist-text.strings": b'bplist00 = "not binary";\n"PackageVersion" = "10.2.1";\n',
    "system-10.12.1.bplist-text.strings": b'bplist00 = "not binary";\n"ProductVersion" = "10.12.1";\n',
    "receipt-10.2.1.vertical-tab-in-data.plist": b"{ Data = <0fbd\x0b7f>; PackageVersion = 10.2.1; }\n",
    "system-10.12.1.form-feed-in-data.plist": b"{ Data = <0fbd\x0c7f>; ProductVersion = 10.12.1; }\n",
    "receipt-octal-nextstep.strings": b'"PackageVersion" = "10.2.1 \\341";\n',
    "system-10.12.1.octal-nextstep.strings": b'"ProductVersion" = "10.12.1 \\240";\n',
    "receipt-octal-undefined.strings": b'"PackageVersion" = "10.2.1\\376";\n',
    "receipt-zero-bytes.plist": b"",
    "system-zero-bytes.plist": b"",
}


def main():
    files = dict(TEXTS)
    files.update(binary_fixtures("receipt", "PackageVersion", "10.2.1"))
    files.update(binary_fixtures("system", "ProductVersion", "10.12.1"))
    files["receipt-lone-surrogate.bplist"] = lone_surrogate_version()
    for name, contents in files.items():
        (PROBES / name).write_bytes(contents)


if __name__ == "__main__":
    main()
