#pragma once
// The colours of 3D painting: the left and right paint colours and the 28
// palette cells (cell = column * 2 + row), as 0x00BBGGRR values. A new
// palette starts from the defaults; edits last as long as it exists.

#include <array>
#include <cstdint>

class QxPaintPaletteForm {
public:
    static constexpr int cellCount = 28;

    QxPaintPaletteForm();

    // The left colour for left = true, else the right one.
    std::uint32_t getColor(bool left) const { return left ? leftColour : rightColour; }
    void setColor(std::uint32_t colour, bool left) { (left ? leftColour : rightColour) = colour; }
    // What a click at window pixel (x, y) meets, all edges excluded: a cell
    // index, leftBox, rightBox or none.
    static constexpr int none = -1;
    static constexpr int leftBox = -2;
    static constexpr int rightBox = -3;
    static int hitTest(int x, int y);
    // The window rectangles of the boxes and cells (x, y, width, height).
    struct Box {
        int x, y, width, height;
    };
    static Box boxRect(bool left);
    static Box cellRect(int index);
    // A single click: a cell becomes the side's colour; boxes do nothing.
    void click(int x, int y, bool left);

    std::uint32_t cell(int index) const { return cells.at(static_cast<std::size_t>(index)); }
    void setCell(int index, std::uint32_t colour) { cells.at(static_cast<std::size_t>(index)) = colour; }

private:
    std::uint32_t leftColour = 0x000000;
    std::uint32_t rightColour = 0xffffff;
    std::array<std::uint32_t, cellCount> cells{};
};

// Red, green and blue packed as 0x00BBGGRR.
constexpr std::uint32_t paintColour(int red, int green, int blue) {
    return static_cast<std::uint32_t>(red) | static_cast<std::uint32_t>(green) << 8 |
           static_cast<std::uint32_t>(blue) << 16;
}
