/*
 * Converts colours between RGB, hue/luminance/saturation, 0..255 field numbers and "#RRGGBB" text.
 * The two HLS directions work on 0..1 fractions and round to bytes only when a QColor is built.
 * The functions keep no state, so they can be called in any order.
 */
#include "app/controls/QxColorConversions.h"

#include <algorithm>
#include <cmath>

namespace {

// Gives one RGB channel from its place on the hue circle: a rise from m1 to m2 over the first
// sixth, m2 up to one half, a fall back to m1 by two thirds, then m1. With m1 0 and m2 1, a hue of
// 1/12 gives 0.5. Only one turn is added or taken off, so the hue must lie within -1..2.
double hueToComponent(double m1, double m2, double hue) {
    if (hue < 0.0) {
        hue += 1.0;
    } else if (hue > 1.0) {
        hue -= 1.0;
    }
    if (hue * 6.0 < 1.0) {
        return m1 + (m2 - m1) * hue * 6.0;
    }
    if (hue * 2.0 < 1.0) {
        return m2;
    }
    if (hue * 3.0 < 2.0) {
        return m1 + (m2 - m1) * (2.0 / 3.0 - hue) * 6.0;
    }
    return m1;
}

int componentToByte(double component) {
    return std::clamp(static_cast<int>(std::floor(component * 255.0 + 0.5)), 0, 255);
}

int hexDigitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'a' && u <= u'f') {
        return u - u'a' + 10;
    }
    if (u >= u'A' && u <= u'F') {
        return u - u'A' + 10;
    }
    return -1;
}

} // namespace

QxHls colorToHls(const QColor& color) {
    const double r = color.red() / 255.0;
    const double g = color.green() / 255.0;
    const double b = color.blue() / 255.0;
    const double maximum = std::max({r, g, b});
    const double minimum = std::min({r, g, b});
    QxHls hls;
    hls.luminance = (maximum + minimum) / 2.0;
    // Greys leave here with hue and saturation 0; going on would divide by a zero delta.
    if (maximum == minimum) {
        return hls;
    }
    const double delta = maximum - minimum;
    hls.saturation =
        hls.luminance <= 0.5 ? delta / (maximum + minimum) : delta / (2.0 - maximum - minimum);
    double hue;
    if (r == maximum) {
        hue = (g - b) / delta;
    } else if (g == maximum) {
        hue = 2.0 + (b - r) / delta;
    } else {
        hue = 4.0 + (r - g) / delta;
    }
    hue /= 6.0;
    // A red maximum with more blue than green gives a negative hue. Magenta (255, 0, 255) yields
    // -1, then -1/6, and wraps to 5/6.
    if (hue < 0.0) {
        hue += 1.0;
    }
    hls.hue = hue;
    return hls;
}

QColor hlsToColor(double hue, double luminance, double saturation) {
    if (saturation == 0.0) {
        const int grey = componentToByte(luminance);
        return QColor(grey, grey, grey);
    }
    // m2 is the largest channel value and m1 the smallest; their mean is the luminance. Hue 0,
    // luminance 0.5 and saturation 1 give m2 1 and m1 0, and the channels become 255, 0, 0.
    const double m2 = luminance <= 0.5 ? luminance * (1.0 + saturation)
                                       : luminance + saturation - luminance * saturation;
    const double m1 = 2.0 * luminance - m2;
    return QColor(componentToByte(hueToComponent(m1, m2, hue + 1.0 / 3.0)),
                  componentToByte(hueToComponent(m1, m2, hue)),
                  componentToByte(hueToComponent(m1, m2, hue - 1.0 / 3.0)));
}

// Only the upper end is limited, unlike in componentToByte, so the component must not be negative.
int componentToField(double component) {
    return std::min(255, static_cast<int>(std::floor(component * 255.0 + 0.5)));
}

double fieldToComponent(int value) {
    return std::min(1.0, (value + 0.5) / 255.0);
}

// The comparisons are strict. With tolerance 16, 15 becomes 0 but 16 stays, 240 becomes 255 but
// 239 stays, 113 to 143 become 128 and 177 to 207 become 192. Where ranges overlap under a large
// tolerance, the earlier test wins.
int snapColorComponent(int value, int tolerance) {
    if (value < tolerance) {
        return 0;
    }
    if (value > 255 - tolerance) {
        return 255;
    }
    if (std::abs(value - 128) < tolerance) {
        return 128;
    }
    if (std::abs(value - 192) < tolerance) {
        return 192;
    }
    return value;
}

bool parseHexColor(QStringView text, QColor& color) {
    if (text.size() < 7 || text[0] != u'#') {
        return false;
    }
    // The pairs are collected here first, so a bad digit in the last pair cannot leave a
    // half-changed colour.
    int components[3];
    for (int i = 0; i < 3; ++i) {
        const int high = hexDigitValue(text[1 + 2 * i]);
        const int low = hexDigitValue(text[2 + 2 * i]);
        if (high < 0 || low < 0) {
            return false;
        }
        components[i] = high * 16 + low;
    }
    color = QColor(components[0], components[1], components[2]);
    return true;
}

QString formatHexColor(const QColor& color) {
    static constexpr char digits[] = "0123456789ABCDEF";
    // The string starts as seven '#' characters; the loop overwrites positions 1 to 6 and leaves
    // the first. A component of 200 is 12 * 16 + 8 and becomes "C8".
    QString text(7, u'#');
    const int components[3] = {color.red(), color.green(), color.blue()};
    for (int i = 0; i < 3; ++i) {
        text[1 + 2 * i] = QLatin1Char(digits[(components[i] >> 4) & 0xF]);
        text[2 + 2 * i] = QLatin1Char(digits[components[i] & 0xF]);
    }
    return text;
}
