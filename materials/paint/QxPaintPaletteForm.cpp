/*
 * Defines the starting colours of the palette and the fixed pixel layout of its window, and turns
 * clicks into colour choices. Drawing positions and hit tests come from the same two rectangle
 * functions, so they cannot drift apart. A click goes through hitTest, and a cell's colour is then
 * copied to the side that was clicked.
 */
#include "materials/paint/QxPaintPaletteForm.h"

namespace {

// Column by column: row 0, then row 1.
constexpr std::array<std::uint32_t, QxPaintPaletteForm::cellCount> paintPaletteDefaults = {
    paintColour(255, 255, 255), paintColour(170, 170, 170), paintColour(85, 85, 85),
    paintColour(0, 0, 0),       paintColour(255, 0, 0),     paintColour(128, 0, 0),
    paintColour(255, 128, 0),   paintColour(128, 128, 0),   paintColour(255, 255, 0),
    paintColour(128, 255, 0),   paintColour(255, 255, 128), paintColour(128, 255, 128),
    paintColour(0, 255, 0),     paintColour(0, 128, 0),     paintColour(0, 255, 128),
    paintColour(0, 128, 128),   paintColour(0, 255, 255),   paintColour(0, 128, 255),
    paintColour(128, 255, 255), paintColour(128, 128, 255), paintColour(0, 0, 255),
    paintColour(0, 0, 128),     paintColour(128, 0, 255),   paintColour(128, 0, 128),
    paintColour(255, 0, 255),   paintColour(255, 0, 128),   paintColour(255, 128, 255),
    paintColour(255, 128, 128),
};

} // namespace

QxPaintPaletteForm::QxPaintPaletteForm() : cells(paintPaletteDefaults) {}

namespace {

// The window's geometry in pixels: the two colour boxes under their labels,
// then 14 columns of 2 rows of cells.
constexpr int paletteCellLeft = 72;
constexpr int paletteCellTop = 6;
constexpr int paletteCellSize = 20;
constexpr int paletteCellStep = 22;

// Both comparisons are strict: a box at x = 4 with width 26 is met from x = 5 to 29.
bool paletteInside(const QxPaintPaletteForm::Box& box, int x, int y) {
    return box.x < x && x < box.x + box.width && box.y < y && y < box.y + box.height;
}

} // namespace

QxPaintPaletteForm::Box QxPaintPaletteForm::boxRect(bool left) {
    return {left ? 4 : 36, 26, 26, 24};
}

QxPaintPaletteForm::Box QxPaintPaletteForm::cellRect(int index) {
    // Index 5 is column 2, row 1, so its corner is (72 + 44, 6 + 22) = (116, 28). The step exceeds
    // the size by 2, which leaves a gap that hits nothing.
    return {paletteCellLeft + (index / 2) * paletteCellStep,
            paletteCellTop + (index % 2) * paletteCellStep, paletteCellSize, paletteCellSize};
}

int QxPaintPaletteForm::hitTest(int x, int y) {
    if (paletteInside(boxRect(true), x, y))
        return leftBox;
    if (paletteInside(boxRect(false), x, y))
        return rightBox;
    for (int i = 0; i < cellCount; ++i)
        if (paletteInside(cellRect(i), x, y))
            return i;
    return none;
}

void QxPaintPaletteForm::click(int x, int y, bool left) {
    const int hit = hitTest(x, y);
    // Boxes and misses are negative codes, so this test also keeps them out of the range-checked
    // cell lookup.
    if (hit >= 0)
        setColor(cell(hit), left);
}
