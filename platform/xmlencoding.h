#pragma once

#include <optional>
#include <string>
#include <string_view>

// The character encoding of an XML document, which its byte-order mark or else its declaration
// names, so that the XML reader, which reads UTF-8 only, can take a document in any of them.
namespace platform::xml {

// Whether the first character of the document, after any byte-order mark and blanks, is '<',
// read in the encoding that the mark (or the first bytes' pattern of UTF-16) implies.
bool startsWithMarkup(std::string_view bytes);

// The document in UTF-8, without a byte-order mark: the bytes themselves when they are that
// already, else a decoding kept in storage. Its declaration stays as written, naming the
// encoding it came in; the XML reader takes no encoding from it.
// Whatever it returns is valid UTF-8, checked here or made so by the decoding, so that no later
// pass checks it again. Nothing when the encoding named is one we cannot read, when the declaration
// contradicts the byte-order mark, or when a byte is no character of the encoding.
std::optional<std::string_view> documentAsUtf8(std::string_view bytes, std::string &storage);

} // namespace platform::xml
