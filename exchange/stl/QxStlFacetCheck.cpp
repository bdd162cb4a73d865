/*
 * Decides which facets of an STL read can become triangles, and turns the text of ASCII
 * coordinates into numbers. A facet is tested for finite corners first and for collinear ones
 * second, so it is counted under one reason only. The counts add up in the struct over a whole
 * read, until report hands on the non-finite ones.
 */
#include "exchange/stl/QxStlFacetCheck.h"

#include "document/QxSkippedElements.h"
#include "exchange/common/QxExchangeNumbers.h"
#include "geometry/QxExactOrientation.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {

bool isFinitePoint(const Qx3DPoint& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Exactly collinear: the cross product's three components, each the
// orientation of the corners seen along one axis, are all zero.
bool isCollinear(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c) {
    // One view is not enough, since an upright facet looks like a line along z: (0,0,0), (1,0,1),
    // (2,0,3) gives zero in the first two tests and -1 in the third, so it is kept. Corners that
    // coincide give zero in all three.
    return orientation2DExact({a.x, a.y}, {b.x, b.y}, {c.x, c.y}) == 0 &&
           orientation2DExact({a.y, a.z}, {b.y, b.z}, {c.y, c.z}) == 0 &&
           orientation2DExact({a.z, a.x}, {b.z, b.x}, {c.z, c.x}) == 0;
}

bool startsWithWord(std::string_view text, std::string_view word) {
    if (text.size() < word.size())
        return false;
    // Setting bit 0x20 makes an ASCII capital small, so word must be given in small letters. Only
    // the start is compared: "Infinity" matches "inf".
    for (std::size_t i = 0; i < word.size(); ++i)
        if ((text[i] | 0x20) != word[i])
            return false;
    return true;
}

} // namespace

bool QxStlDroppedFacets::keep(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c) {
    if (!isFinitePoint(a) || !isFinitePoint(b) || !isFinitePoint(c)) {
        ++notFinite;
        return false;
    }
    if (isCollinear(a, b, c)) {
        ++collinear;
        return false;
    }
    return true;
}

// The same test on the floats themselves (a float is finite exactly when
// the double it converts to is).
bool QxStlDroppedFacets::keepChecked(const QxFloatTriangle& t) {
    for (const auto& corner : t.corner)
        for (const float v : corner)
            if (!std::isfinite(v)) {
                ++notFinite;
                return false;
            }
    // Widening a float to double is exact, so the orientation is that of the file's own values.
    const auto along = [&](int k, int u, int v) {
        return Qx2DVector(static_cast<double>(t.corner[k][u]), static_cast<double>(t.corner[k][v]));
    };
    for (const auto& [u, v] : {std::pair{0, 1}, std::pair{1, 2}, std::pair{2, 0}})
        if (orientation2DExact(along(0, u, v), along(1, u, v), along(2, u, v)) != 0)
            return true;
    ++collinear;
    return false;
}

void QxStlDroppedFacets::report(QxSkippedElements& skipped) const {
    if (notFinite > 0)
        skipped.add("facet", notFinite, "corner not finite");
}

// The sign is stripped from word only; the decimal parser still gets the whole field. "-INF" gives
// minus infinity, while the sign of a NaN is ignored.
double stlCoordinate(std::string_view field) {
    std::string_view word = field;
    while (!word.empty() && (word.front() == ' ' || word.front() == '\t'))
        word.remove_prefix(1);
    const bool negative = !word.empty() && word.front() == '-';
    if (!word.empty() && (word.front() == '-' || word.front() == '+'))
        word.remove_prefix(1);
    if (startsWithWord(word, "nan"))
        return std::numeric_limits<double>::quiet_NaN();
    if (startsWithWord(word, "inf"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return parseExchangeDouble(field);
}
