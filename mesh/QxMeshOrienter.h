#pragma once
// Front/back alignment of triangles: across every edge shared by exactly two
// triangles the orienter tells whether the two run the edge in opposite
// directions (consistent) or the same way (one must be reversed), and
// propagates that through each edge-connected piece. Triangles are fed as
// single-precision corners; edges are matched by position.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct QxOrienterVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct QxOrienterEdge {
    std::int32_t vertex0 = -1;
    std::int32_t vertex1 = -1;
    std::int32_t face0 = -1; // the face that made it
    std::int32_t face1 = -1; // the second face; -1 while it has one
    bool seam = false;
};

struct QxOrienterFace {
    std::array<std::int32_t, 3> edges{}; // side k runs from corner k to corner k + 1
    std::array<bool, 3> forward{};       // side k runs from the edge's vertex0 to vertex1
    std::uint8_t state = 0;              // 0 not visited, 1 visited, 2 excluded
    std::int32_t triangle = -1;          // the caller's triangle index
};

class QxMeshOrienter {
public:
    QxMeshOrienter();
    QxMeshOrienter(const QxMeshOrienter&) = delete;
    QxMeshOrienter& operator=(const QxMeshOrienter&) = delete;
    virtual ~QxMeshOrienter();

    // False, adding nothing, when two consecutive corners agree within 1e-6 on
    // every axis. Each side is matched with an edge that still has one face
    // and the same end corners (within 1e-6, either direction); a side
    // without a match gets a new edge. A third triangle on an edge therefore
    // gets an edge of its own there.
    bool addTriangle(const float x[3], const float y[3], const float z[3], std::int32_t triangle);

    // Marks as seams the two-sided edges that lie where a one-sided edge lies
    // too (three or more triangles on one edge). Call once, after the last
    // addTriangle.
    void markSeamEdges();

    // Groups of triangle indices in the order they were reached from each
    // piece's first face, with one flag per triangle (true: reverse it).
    // Triangles on a seam are left out of the walk and form one last group,
    // unflipped. Propagation does not cross seams or one-sided edges.
    void groupByOrientation(std::vector<std::vector<std::int32_t>>& groups,
                            std::vector<std::vector<bool>>& flags);

    // The same propagation, one flag per triangle index given to addTriangle
    // (indices never given read false; so do excluded triangles).
    void computeFlips(std::vector<bool>& flips);

    const std::vector<QxOrienterVertex>& getVertices() const { return vertices_; }
    const std::vector<QxOrienterEdge>& getEdges() const { return edges_; }
    const std::vector<QxOrienterFace>& getFaces() const { return faces_; }

private:
    class Registry;

    // Excludes the faces on seams, then walks every piece: join(face, flag,
    // first) as each face joins, close() after each piece. States end 0.
    template <typename Join, typename Close> void propagate(Join join, Close close);

    std::vector<QxOrienterVertex> vertices_;
    std::vector<QxOrienterEdge> edges_;
    std::vector<QxOrienterFace> faces_;
    std::unique_ptr<Registry> registry_;
};
