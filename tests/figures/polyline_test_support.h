#pragma once
// Polyline fixtures shared by the polyline tests.

#include "figures/basic/QxPolylineFigure.h"
#include "geometry/QxPointList.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// One chain through the points (closed when the last equals the first).
inline std::unique_ptr<QxPolylineFigure> makePolyline(const std::vector<Qx3DPoint>& points,
                                                      QxMaterial* material = nullptr) {
    QxPointListShape list;
    list.setPoints(points);
    return std::make_unique<QxPolylineFigure>(list, material);
}

// A polyline of `segments` unit segments from the origin along +x, without a
// material.
inline QxPolylineFigure* newStraightPolyline(int segments) {
    std::vector<Qx3DPoint> points;
    for (int i = 0; i <= segments; ++i)
        points.emplace_back(i, 0, 0);
    QxPointListShape list;
    list.setPoints(points);
    return new QxPolylineFigure(list, nullptr);
}

inline std::unique_ptr<QxPolylineFigure> makeUnitSquare() {
    return makePolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}});
}

// Vertex positions and segment ends by index: the exact numbering of a list.
struct PolylineLayout {
    std::vector<Qx3DPoint> vertices;
    std::vector<std::pair<int, int>> segments;
};

inline PolylineLayout layoutOf(const QxPointList& list) {
    PolylineLayout out;
    const auto& vertices = list.getVertexRecords();
    for (const auto& v : vertices)
        out.vertices.emplace_back(v->x, v->y, v->z);
    const auto indexOf = [&](const QxPointListVertex* v) {
        for (std::size_t i = 0; i < vertices.size(); ++i)
            if (vertices[i].get() == v)
                return static_cast<int>(i);
        return -1;
    };
    for (const auto& s : list.getSegmentRecords())
        out.segments.emplace_back(indexOf(s->startVertex), indexOf(s->endVertex));
    return out;
}

inline void expectSameLayout(const PolylineLayout& a, const PolylineLayout& b) {
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    for (std::size_t i = 0; i < a.vertices.size(); ++i)
        EXPECT_TRUE(a.vertices[i] == b.vertices[i]) << "vertex " << i;
    EXPECT_EQ(a.segments, b.segments);
}

// Every vertex's links agree with the segments' (the invariant of the list).
inline void expectConsistentLinks(const QxPointList& list) {
    int freeEnds = 0;
    for (const auto& v : list.getVertexRecords()) {
        ASSERT_NE(v->seg1, nullptr);
        for (const QxPointListSegmentBase* s : {v->seg1, v->seg2}) {
            if (s != nullptr) {
                EXPECT_TRUE(s->startVertex == v.get() || s->endVertex == v.get());
            }
        }
        freeEnds += v->seg2 == nullptr ? 1 : 0;
    }
    EXPECT_EQ(static_cast<int>(list.getEndIndex().getEntries().size()), freeEnds);
}
