#pragma once

#include <QColor>
#include <QString>
#include <QStringView>

// Hue, luminance and saturation of a colour, each 0..1 (standard HSL model).
struct QxHls {
    double hue = 0.0;
    double luminance = 0.0;
    double saturation = 0.0;
};

// Colour to hue, luminance and saturation.
QxHls colorToHls(const QColor& color);

// Hue, luminance and saturation (0..1 each; hue wraps) to an opaque RGB colour.
QColor hlsToColor(double hue, double luminance, double saturation);
inline QColor hlsToColor(const QxHls& hls) {
    return hlsToColor(hls.hue, hls.luminance, hls.saturation);
}

// A 0..1 component as the integer 0..255 shown in a field: min(255, floor(x * 255 + 0.5)).
int componentToField(double component);

// A field value back to a 0..1 component: min(1, (v + 0.5) / 255).
double fieldToComponent(int value);

// Snaps a colour component (0..255) to 0, 128, 192 or 255 when it lies
// closer than `tolerance` to one of them.
int snapColorComponent(int value, int tolerance);

// True when `text` begins with '#' and six hexadecimal digits; the digit pairs
// give red, green and blue, which are stored in `color`. Characters after the
// seventh are ignored. `color` is left alone on failure.
bool parseHexColor(QStringView text, QColor& color);

// "#RRGGBB" with upper-case digits, independent of the locale.
QString formatHexColor(const QColor& color);
