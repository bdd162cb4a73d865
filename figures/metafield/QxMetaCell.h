#pragma once
// The records of the polygonized metaball surface: corner samples, shared
// surface vertices, polygons and the visited grid cells that own them.

#include <cstdint>
#include <memory>

// The field at one grid corner: the combined value minus the threshold
// (negative outside the surface) and the blended colour there.
struct QxMetaSample {
    double value = 0.0;
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
};

// One surface vertex on a grid edge, shared by the polygons of the cells
// around that edge. It lives while a polygon references it.
struct QxMetaVertex {
    std::uint32_t useCount = 0; // polygons referencing the vertex (8-bit range)
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // Written by the normal worker; read only after it has stopped.
    float normalX = 0.0f;
    float normalY = 0.0f;
    float normalZ = 0.0f;
};

// A closed loop of 3..12 vertices; each reference counts once in the
// vertex's use count, and the last release deletes the vertex.
class QxMetaPolygon {
public:
    QxMetaPolygon() = default;
    QxMetaPolygon(QxMetaVertex* const* refs, int n);
    QxMetaPolygon(const QxMetaPolygon&) = delete;
    QxMetaPolygon& operator=(const QxMetaPolygon&) = delete;
    QxMetaPolygon(QxMetaPolygon&& other) noexcept;
    QxMetaPolygon& operator=(QxMetaPolygon&& other) noexcept;
    ~QxMetaPolygon();

    int getCount() const { return count; }
    QxMetaVertex* getVertex(int n) const { return vertices[static_cast<std::size_t>(n)]; }

    std::unique_ptr<QxMetaVertex*[]> vertices;
    std::uint8_t count = 0;

private:
    void release() noexcept;
};

// One visited grid cell (i, j, k) with its edge vertices (not counted; in the
// order of the polygon table entry) and its polygons.
class QxMetaCell {
public:
    QxMetaCell(int ci, int cj, int ck) : i(ci), j(cj), k(ck) {}
    QxMetaCell(const QxMetaCell&) = delete;
    QxMetaCell& operator=(const QxMetaCell&) = delete;
    ~QxMetaCell() = default; // polygons release their vertices

    int i;
    int j;
    int k;
    std::unique_ptr<QxMetaVertex*[]> vertices;
    std::unique_ptr<QxMetaPolygon[]> polygons;
    std::uint8_t vertexCount = 0;
    std::uint8_t polygonCount = 0;
    std::uint8_t caseIndex = 0; // of the polygon table: bit c set when corner c is outside
};
