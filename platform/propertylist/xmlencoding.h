#pragma once

#ifndef SIERRA_PROPERTYLIST_INTERNALS
#error "The readers are the front's own: read property lists through propertylist.h"
#endif

#include "textencoding.h"

#include <optional>
#include <string>
#include <string_view>

// The character encoding of an XML document, which its byte-order mark or else its declaration
// names, so that the XML reader, which reads UTF-8 and single-byte encodings only, can take a
// document in any of them.
namespace platform::xml {

// Whether the first character of the document, after any byte-order mark and blanks, is '<',
// read in the encoding that the mark (or the first bytes' pattern of UTF-16) implies.
bool startsWithMarkup(std::string_view bytes);

// A document as the XML reader takes it: its bytes, and the encoding in which its texts are
// decoded, UTF-8 or a single-byte one.
struct Document {
    std::string_view bytes;
    text::Encoding encoding;
};

// The document without a byte-order mark, in UTF-8 or, as its declaration names it, in a
// single-byte encoding: the bytes themselves then, which the XML reader reads byte by byte and
// whose kept texts alone it decodes, so that a document whose characters widen threefold in
// UTF-8 is never held decoded whole. A document in UTF-16 or UTF-32 is decoded into the storage
// as UTF-8. Its declaration stays as written, naming the encoding it came in.
// Whatever it returns is checked, every byte a character of its encoding, so that no later pass
// checks it again. Nothing when the encoding named is one we cannot read, when the declaration
// contradicts the byte-order mark, or when a byte is no character of the encoding.
std::optional<Document> documentToRead(std::string_view bytes, std::string &storage);

} // namespace platform::xml
