#pragma once
// An element's colour as three 8-bit channels.

struct QxMetaColour8 {
    unsigned char red = 255;
    unsigned char green = 255;
    unsigned char blue = 255;
};
