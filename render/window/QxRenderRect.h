#pragma once
// A rectangle of image pixels: columns left..right-1, rows top..bottom-1,
// rows counted from the top of the image.

struct QxRenderRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const noexcept { return right - left; }
    int height() const noexcept { return bottom - top; }
    bool isEmpty() const noexcept { return right <= left || bottom <= top; }
    bool operator==(const QxRenderRect&) const = default;
};
