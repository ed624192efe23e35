#pragma once

#ifndef SIERRA_PROPERTYLIST_INTERNALS
#error "The readers are the front's own: read property lists through propertylist.h"
#endif

#include "charsets.h"
#include "textencoding.h"

#include <optional>
#include <string>
#include <string_view>

// The character encoding of an XML document, which its byte-order mark or else its declaration
// names, so that the XML reader, which reads UTF-8 and single-byte character sets only, can take
// a document in any of them.
namespace platform::xml {

// Whether the first character of the document, after any byte-order mark and blanks, is '<',
// read in the encoding that the mark (or the first bytes' pattern of UTF-16) implies.
bool startsWithMarkup(std::string_view bytes);

// A document as the XML reader takes it: its bytes, and the single-byte character set in which
// its texts are decoded, none for UTF-8.
struct Document {
    std::string_view bytes;
    std::optional<text::SingleByteCharset> charset;
};

// The document without a byte-order mark, in UTF-8 or a single-byte character set: the bytes
// themselves then, which the XML reader reads byte by byte and whose kept texts alone it
// decodes, so that a document whose characters widen threefold in UTF-8 is never held decoded
// whole. Any other is decoded into the storage as UTF-8. A byte-order mark decides the
// encoding, and the declaration is then not looked at; without one, UTF-16's first characters
// tell UTF-16, and any other document is in the character set its declaration names, UTF-8
// when it names none. Nothing when the named set is one we cannot read or, for a set decoded
// here, a byte is no character of it. Bytes read as they stand are not checked here: the XML
// reader checks them as far as its root element reaches.
std::optional<Document> documentToRead(std::string_view bytes, std::string &storage);

} // namespace platform::xml
