#include "propertylist.h"

#include "binarypropertylist.h"
#include "xmlpropertylist.h"

#include <utility>

namespace platform {

namespace {

// The deepest nesting of arrays and dictionaries read, the top dictionary counted, in both
// encodings alike. Real property lists are a few levels deep; 1024 leaves twice the 512 levels
// that any reader must take, and keeps libplist's recursive freeing of an XML tree far from the
// stack's end.
constexpr std::size_t maximumNesting = 1024;

} // namespace

class Dictionary::Storage {
public:
    virtual ~Storage() = default;
    virtual std::optional<std::string> stringForKey(std::string_view key) const = 0;
};

namespace {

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

} // namespace

std::optional<Dictionary> Dictionary::fromPropertyList(std::string_view bytes)
{
    if (BinaryPropertyList::hasMagic(bytes)) {
        auto binary = BinaryPropertyList::fromBytes(bytes, maximumNesting);
        if (!binary)
            return std::nullopt;
        return Dictionary(
            std::make_shared<const DocumentStorage<BinaryPropertyList>>(std::move(*binary)));
    }
    auto xml = XmlPropertyList::fromBytes(bytes, maximumNesting);
    if (!xml)
        return std::nullopt;
    return Dictionary(std::make_shared<const DocumentStorage<XmlPropertyList>>(std::move(*xml)));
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
