# Writes a C++ source that holds the bytes of image files, so that the window finds its pictures
# in its own binary, on a Mac and on GNUstep alike, with no file to look up when it runs.
#
#   cmake -DOUTPUT=embeddedimages.cpp -DFOLDER=app/icons -DIMAGES=a.png,b.png -P embed-images.cmake
#
# Each image is named by its file name, in the table that embeddedimages.h declares.
string(REPLACE "," ";" images "${IMAGES}")
# Sixteen bytes a line, so that the source stays readable to the compiler's diagnostics; CMake's
# expressions have no counted repetition, so the line is spelt out.
string(REPEAT "0x[0-9a-f][0-9a-f]," 16 line)
set(arrays "")
set(entries "")
set(index 0)
foreach(image IN LISTS images)
    file(READ "${FOLDER}/${image}" bytes HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
    string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
    string(APPEND arrays "const unsigned char image${index}[] = {\n    ${bytes}\n};\n")
    string(APPEND entries "    {\"${image}\", image${index}, sizeof image${index}},\n")
    math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.new" "// Written by embed-images.cmake from ${FOLDER}; not to be edited.
#include \"embeddedimages.h\"

#include <iterator>

namespace {

${arrays}
} // namespace

const EmbeddedImage embeddedImages[] = {
${entries}};
const std::size_t embeddedImageCount = std::size(embeddedImages);
")
# Unchanged bytes keep the old file, so that nothing is compiled again for nothing.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
