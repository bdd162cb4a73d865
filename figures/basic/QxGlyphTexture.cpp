/*
 * Holds one alpha byte per texel, uploads them to OpenGL and repeats the texture lookup on the
 * CPU, so a point can be tested for opacity without reading back from GL. Both uses follow the
 * interpolate setting and treat an empty byte array as no texture.
 */
#include "figures/basic/QxGlyphTexture.h"

#include <GL/gl.h>

#include <cmath>
#include <stdexcept>

namespace {

bool isPowerOfTwo(unsigned n) {
    // 8 & 7 is 0, while 6 & 5 leaves 4.
    return n != 0 && (n & (n - 1)) == 0;
}

double wrapUnit(double t) {
    double f = t - std::floor(t);
    // For a tiny negative t such as -1e-20 the subtraction rounds to exactly 1.
    if (f >= 1.0)
        f = 0.0;
    return f;
}

int wrapIndex(int i, int size) {
    if (i >= size)
        return 0;
    if (i < 0)
        return size - 1;
    return i;
}

} // namespace

QxGlyphTexture::QxGlyphTexture(unsigned w, unsigned h, std::vector<std::uint8_t> texels)
    : bytes(std::move(texels)), width(w), height(h) {
    if (!isPowerOfTwo(w) || !isPowerOfTwo(h))
        throw std::invalid_argument("glyph texture sides must be powers of two");
    if (!bytes.empty() && bytes.size() != static_cast<std::size_t>(w) * h)
        throw std::invalid_argument("glyph texture bytes do not match its size");
}

// Acts on whichever 2D texture is currently bound, so the caller binds it first.
void QxGlyphTexture::upload() const {
    if (bytes.empty())
        return;
    const GLint filter = interpolate ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Rows are packed without padding; the default alignment of 4 would misread widths 1 and 2.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, static_cast<GLsizei>(width),
                 static_cast<GLsizei>(height), 0, GL_ALPHA, GL_UNSIGNED_BYTE, bytes.data());
}

bool QxGlyphTexture::isOpaqueAt(double u, double v) const {
    if (bytes.empty())
        return false;
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    const double su = wrapUnit(u) * w;
    const double sv = wrapUnit(v) * h;
    const int x = std::min(static_cast<int>(su), w - 1);
    const int y = std::min(static_cast<int>(sv), h - 1);
    const auto at = [&](int px, int py) {
        return static_cast<double>(bytes[static_cast<std::size_t>(px) + width * py]);
    };
    if (!interpolate)
        return at(x, y) > 128.0;
    // Texel centres lie at half positions, so the neighbour is on the side of the centre the
    // sample falls. With su = 3.2, x is 3, x2 is 2 and fu is 0.3: 70% of texel 3 and 30% of texel
    // 2.
    const int x2 = wrapIndex(su > x + 0.5 ? x + 1 : x - 1, w);
    const int y2 = wrapIndex(sv > y + 0.5 ? y + 1 : y - 1, h);
    const double fu = std::fabs(su - x - 0.5);
    const double fv = std::fabs(sv - y - 0.5);
    const double value = (1.0 - fv) * ((1.0 - fu) * at(x, y) + fu * at(x2, y)) +
                         fv * ((1.0 - fu) * at(x, y2) + fu * at(x2, y2));
    return value > 128.0;
}
