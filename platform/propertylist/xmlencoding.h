#pragma once

#ifndef SIERRA_PROPERTYLIST_INTERNALS
#error "The readers are the front's own: read property lists through propertylist.h"
#endif

#include "textencoding.h"

#include <optional>
#include <string>
#include <string_view>

// The character encoding of an XML document, which its byte-order mark or else its declaration
// names, so that the XML reader, which reads UTF-8 only, can take a document in any of them.
namespace platform::xml {

// Whether the first character of the document, after any byte-order mark and blanks, is '<',
// read in the encoding that the mark (or the first bytes' pattern of UTF-16) implies.
bool startsWithMarkup(std::string_view bytes);

// The document as UTF-8, without a byte-order mark: the bytes themselves when they are UTF-8
// already, else decoded into the storage. A byte-order mark decides the encoding, and the
// declaration is then not looked at; without one, UTF-16's first characters tell UTF-16, and
// any other document is in the character set its declaration names, UTF-8 when it names none.
// Nothing when the named set is one we cannot read or a byte is no character of it. Bytes left
// as UTF-8 are not checked here: the XML reader checks them as far as its root element reaches.
std::optional<std::string_view> documentToRead(std::string_view bytes, std::string &storage);

} // namespace platform::xml
