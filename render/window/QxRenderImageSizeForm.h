#pragma once
// The values of the image size dialog ("画像の大きさ"): width and height of
// the rendered image, 1..8000, and whether the height follows the editing
// area's aspect ratio.

struct QxRenderImageSizeForm {
    static constexpr int minimumSide = 1;
    static constexpr int maximumSide = 8000;

    int keepAspect = 0;
    int width = 0;
    int height = 0;

    static bool isSideInRange(long long side) { return side >= minimumSide && side <= maximumSide; }

    // The check box clicked (values already read): with keepAspect the height
    // follows the editing area's client size; false, nothing changed, for an
    // area of width 0.
    bool applyKeepAspect(int areaWidth, int areaHeight);
    // OK after a successful read: false (the dialog stays open) for an area
    // of width 0; otherwise the height derived when keepAspect, zero sides
    // raised to 1.
    bool accept(int areaWidth, int areaHeight);
    bool heightEditEnabled() const { return keepAspect == 0; }

private:
    void deriveHeight(int areaWidth, int areaHeight);
};
