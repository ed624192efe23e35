#include "propertylist.h"

#include "binarypropertylist.h"
#include "oldstylepropertylist.h"
#include "xmlencoding.h"
#include "xmlpropertylist.h"

#include <utility>

namespace platform {

// Each reader keeps its own form of the file; the dictionary reaches it through one call.
class Dictionary::Storage {
public:
    virtual ~Storage() = default;
    virtual std::optional<std::string> stringForKey(std::string_view key) const = 0;
};

namespace {

// The deepest nesting of arrays and dictionaries read, the top dictionary counted, in every
// encoding alike. Real property lists are a few levels deep; 1024 leaves twice the 512 levels
// that any reader must take. No reader recurses on the file's structure, so the bound guards
// the readers' stacks of open containers, not the process's.
constexpr std::size_t maximumNesting = 1024;

enum class Encoding { Binary, Xml, OldStyle };

// The one order in which a file's encoding is told from its first bytes: the binary magic, then
// markup first (in whatever encoding a byte-order mark implies), and any other text is
// old-style. JSON and other texts end there and are refused by the old-style reading.
Encoding encodingOf(std::string_view bytes)
{
    if (BinaryPropertyList::hasMagic(bytes))
        return Encoding::Binary;
    if (xml::startsWithMarkup(bytes))
        return Encoding::Xml;
    return Encoding::OldStyle;
}

// One read document behind the dictionary, whichever encoding it came in.
template <typename Document> class DocumentStorage final : public Dictionary::Storage {
public:
    explicit DocumentStorage(Document document)
        : document_(std::move(document))
    {
    }

    std::optional<std::string> stringForKey(std::string_view key) const override
    {
        return document_.stringForKey(key);
    }

private:
    Document document_;
};

template <typename Document>
std::shared_ptr<const Dictionary::Storage> storageOf(std::optional<Document> document)
{
    if (!document)
        return nullptr;
    return std::make_shared<const DocumentStorage<Document>>(std::move(*document));
}

std::shared_ptr<const Dictionary::Storage> xmlStorage(std::string_view bytes)
{
    std::string decoded;
    const auto document = xml::documentToRead(bytes, decoded);
    if (!document)
        return nullptr;
    const text::SingleByteCharset *charset = document->charset ? &*document->charset : nullptr;
    return storageOf(XmlPropertyList::fromBytes(document->bytes, charset, maximumNesting));
}

// Text that starts like the binary magic but is no binary property list is old-style text to
// the platform, which tries that reading next.
std::shared_ptr<const Dictionary::Storage> binaryOrOldStyleStorage(std::string bytes)
{
    if (auto binary = storageOf(BinaryPropertyList::fromBytes(bytes, maximumNesting)))
        return binary;
    return storageOf(OldStylePropertyList::fromBytes(std::move(bytes), maximumNesting));
}

std::shared_ptr<const Dictionary::Storage> storageFor(std::string bytes)
{
    switch (encodingOf(bytes)) {
    case Encoding::Binary:
        return binaryOrOldStyleStorage(std::move(bytes));
    case Encoding::Xml:
        return xmlStorage(bytes);
    case Encoding::OldStyle:
        return storageOf(OldStylePropertyList::fromBytes(std::move(bytes), maximumNesting));
    }
    return nullptr;
}

} // namespace

// The XML reader reads the bytes where they lie; the others keep a copy of them.
std::optional<Dictionary> Dictionary::fromPropertyList(std::string_view bytes)
{
    auto storage =
        encodingOf(bytes) == Encoding::Xml ? xmlStorage(bytes) : storageFor(std::string(bytes));
    if (!storage)
        return std::nullopt;
    return Dictionary(std::move(storage));
}

std::optional<Dictionary> Dictionary::fromFileContents(std::string contents)
{
    auto storage = storageFor(std::move(contents));
    if (!storage)
        return std::nullopt;
    return Dictionary(std::move(storage));
}

Dictionary::Dictionary(std::shared_ptr<const Storage> storage)
    : storage_(std::move(storage))
{
}

std::optional<std::string> Dictionary::stringForKey(std::string_view key) const
{
    return storage_->stringForKey(key);
}

} // namespace platform
