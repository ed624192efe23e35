#include "iconimage.h"

#include "embeddedimages.h"

#include <string>

namespace {

// Each picture is drawn a point a pixel at 1x and two pixels a point at 2x.
constexpr CGFloat iconSide = 16;

NSData *embeddedFile(std::string_view fileName)
{
    for (std::size_t index = 0; index < embeddedImageCount; ++index) {
        const EmbeddedImage &image = embeddedImages[index];
        if (image.fileName == fileName)
            return [NSData dataWithBytesNoCopy:const_cast<unsigned char *>(image.bytes)
                                        length:image.size
                                  freeWhenDone:NO];
    }
    return nil;
}

} // namespace

NSImage *iconImage(std::string_view name)
{
    NSImage *image = [[[NSImage alloc] initWithSize:NSMakeSize(iconSide, iconSide)] autorelease];
    const std::string fileName(name);
    for (const std::string &file : {fileName + ".png", fileName + "@2x.png"}) {
        NSBitmapImageRep *pixels = [NSBitmapImageRep imageRepWithData:embeddedFile(file)];
        if (pixels == nil)
            continue;
        [pixels setSize:NSMakeSize(iconSide, iconSide)];
        [image addRepresentation:pixels];
    }
    return image;
}
