#pragma once
// The dialogs of the display commands as Qt-free forms (figures/core/
// QxFormDialog.h): the program installs their Qt dialogs at start-up, tests
// scripted ones.

#include <cstdint>

// "背景色の設定(&C)...": the colour dialog, opened with `colour` (packed RGB,
// red in the low byte); after OK it holds the colour chosen.
struct QxBackgroundColourForm {
    std::uint32_t colour = 0;
};

// "一度に描画する要素の数..." (dialog 197): the count, at least 1 after OK.
struct QxDrawingNumberForm {
    int count = 1;
};

// The background colour as the colour dialog receives it: each component
// truncated from c × 255.
std::uint32_t packBackgroundColour(const float rgb[3]);
// A chosen colour as the engines store it: each byte divided by 255.
void unpackBackgroundColour(std::uint32_t colour, float rgb[3]);
