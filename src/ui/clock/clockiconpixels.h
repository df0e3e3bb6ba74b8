// The clock's icon as plain pixels, at the sizes that title bars, taskbars and trays ask
// for. The source defining them is made when the program is built, from the pictures
// rendered from the installed SVG icon (src/tools/embedicon.cpp).
#pragma once

#include <span>

namespace ravix {

struct IconPicture
{
    int size;                 // width and height
    const unsigned int *argb; // size * size pixels, 0xAARRGGBB, not premultiplied, row by row
};

std::span<const IconPicture> clockIconPictures();

} // namespace ravix
