#pragma once

#include <cstddef>
#include <string_view>

// An image file's bytes, built into the binary from app/icons (embed-images.cmake).
struct EmbeddedImage {
    std::string_view fileName;
    const unsigned char *bytes;
    std::size_t size;
};

extern const EmbeddedImage embeddedImages[];
extern const std::size_t embeddedImageCount;
