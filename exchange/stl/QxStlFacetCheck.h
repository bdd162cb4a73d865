#pragma once
// The facets an STL file holds that make no triangle: a corner that is no
// finite point (NaN or infinite coordinates), or three corners on one line
// (zero area, decided exactly). Such facets are dropped before the mesh is
// built and counted, so that the import names them.

#include "figures/trimesh/QxTriangleSoupMatching.h"
#include "geometry/Qx3DTriangle.h"
#include "geometry/QxExactOrientation.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <bit>
#include <cstdint>
#include <string_view>

class QxSkippedElements;

// Dropped facets of one read.
struct QxStlDroppedFacets {
    std::uint64_t notFinite = 0;
    std::uint64_t collinear = 0;

    // True when the facet makes a triangle; else counts it.
    bool keep(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c);
    bool keep(const Qx3DTriangle& t) { return keep(t.getVertex0(), t.getVertex1(), t.getVertex2()); }
    // The usual facet (finite, its corners off one line seen along z) is
    // decided here, the rest by keepChecked.
    bool keep(const QxFloatTriangle& t) {
        const bool finite = allFinite(t);
        const auto xy = [&](int k) {
            return Qx2DVector(static_cast<double>(t.corner[k][0]),
                              static_cast<double>(t.corner[k][1]));
        };
        if (finite && orientation2DExact(xy(0), xy(1), xy(2)) != 0)
            return true;
        return keepChecked(t);
    }

    // Keeps the usable facets of `facets` in order, counting the others.
    template <typename List>
    void filter(List& facets) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < facets.size(); ++i)
            if (keep(facets[i])) {
                if (kept != i)
                    facets[kept] = facets[i];
                ++kept;
            }
        facets.resize(kept);
    }

    // Names the facets with a corner that is no point; collinear ones are
    // counted by the caller among the degenerate faces.
    void report(QxSkippedElements& skipped) const;

private:
    // A float is finite unless its exponent bits are all set.
    static bool allFinite(const QxFloatTriangle& t) {
        static_assert(sizeof(QxFloatTriangle) == 9 * sizeof(float));
        const float* v = &t.corner[0][0];
#if defined(__SSE2__)
        // Eight coordinates in two vectors, the ninth on its own.
        const __m128i exponent = _mm_set1_epi32(0x7F800000);
        const __m128i low = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v)), exponent);
        const __m128i high = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v + 4)), exponent);
        const __m128i full = _mm_or_si128(_mm_cmpeq_epi32(low, exponent), _mm_cmpeq_epi32(high, exponent));
        return _mm_movemask_epi8(full) == 0 &&
               (std::bit_cast<std::uint32_t>(v[8]) & 0x7F800000u) != 0x7F800000u;
#else
        bool finite = true;
        for (int i = 0; i < 9; ++i)
            finite &= (std::bit_cast<std::uint32_t>(v[i]) & 0x7F800000u) != 0x7F800000u;
        return finite;
#endif
    }
    bool keepChecked(const QxFloatTriangle& t);
};

// An ASCII coordinate field: a decimal number as the exchange formats read
// it, but the words "nan" and "inf"/"infinity" (any case, optionally signed)
// read as what they name, so that such a corner is no point.
double stlCoordinate(std::string_view field);
