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
