/*
 * Shares heap vertices between polygons through a plain count in each vertex: the constructor adds
 * one per slot, and release() takes one off and deletes at zero. Moving passes the slots on
 * without touching the counts.
 */
#include "figures/metafield/QxMetaCell.h"

#include <utility>

QxMetaPolygon::QxMetaPolygon(QxMetaVertex* const* refs, int n)
    : vertices(std::make_unique<QxMetaVertex*[]>(static_cast<std::size_t>(n))),
      count(static_cast<std::uint8_t>(n)) {
    for (int m = 0; m < n; ++m) {
        vertices[static_cast<std::size_t>(m)] = refs[m];
        ++refs[m]->useCount;
    }
}

// The source keeps no array and a count of 0, so its destructor releases nothing.
QxMetaPolygon::QxMetaPolygon(QxMetaPolygon&& other) noexcept
    : vertices(std::move(other.vertices)), count(std::exchange(other.count, 0)) {}

QxMetaPolygon& QxMetaPolygon::operator=(QxMetaPolygon&& other) noexcept {
    // Without this test a self-move would release the polygon's own vertices.
    if (this != &other) {
        release();
        vertices = std::move(other.vertices);
        count = std::exchange(other.count, 0);
    }
    return *this;
}

QxMetaPolygon::~QxMetaPolygon() {
    release();
}

void QxMetaPolygon::release() noexcept {
    if (!vertices) {
        return;
    }
    for (int m = 0; m < count; ++m) {
        QxMetaVertex* v = vertices[static_cast<std::size_t>(m)];
        if (--v->useCount == 0) {
            delete v;
        }
    }
    vertices.reset();
    count = 0;
}
