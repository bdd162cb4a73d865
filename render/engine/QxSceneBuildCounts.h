#pragma once
// The primitives of a render scene counted as its build files them, for
// sizing the build before it runs (QxRenderScene::buildPeakBytes): the
// figures' build counts what it makes (QxFigureBuildResult), or what it will
// make as far as the figures say beforehand.

#include <cstdint>

struct QxSceneBuildCounts {
    // Mesh, subdivision and Loop-patch triangles: the triangle hierarchy's.
    std::uint64_t triangles = 0;
    // Triangle figures' triangles: in the triangle hierarchy and by box.
    std::uint64_t figureTriangles = 0;
    // Every other primitive, filed by its box.
    std::uint64_t others = 0;

    std::uint64_t total() const { return triangles + figureTriangles + others; }
    QxSceneBuildCounts& operator+=(const QxSceneBuildCounts& more) {
        triangles += more.triangles;
        figureTriangles += more.figureTriangles;
        others += more.others;
        return *this;
    }
};
