#include "geometry/QxPointList32.h"

#include <algorithm>

QxPointList32::~QxPointList32() {
    segments_.clear();
    vertices_.clear();
}

bool QxPointList32::transform(const Qx3DTMatrix& m) {
    for (const auto& v : vertices_) {
        v->transform(m);
    }
    return true;
}

void QxPointList32::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ) const {
    maxX = box_[0];
    maxY = box_[1];
    maxZ = box_[2];
    minX = box_[3];
    minY = box_[4];
    minZ = box_[5];
}

bool QxPointList32::addSegment(const Qx3DSegment& segment, const std::int32_t* attribute) {
    const Qx3DPoint& a = segment.getStart();
    const Qx3DPoint& b = segment.getEnd();
    if (a == b) {
        return false;
    }
    segments_.push_back(std::make_unique<QxPointListSegment32>());
    QxPointListSegment32* s = segments_.back().get();
    s->attribute = attribute != nullptr ? *attribute : 0;
    for (const Qx3DPoint* p : {&a, &b}) {
        box_[0] = std::max(box_[0], p->x);
        box_[1] = std::max(box_[1], p->y);
        box_[2] = std::max(box_[2], p->z);
        box_[3] = std::min(box_[3], p->x);
        box_[4] = std::min(box_[4], p->y);
        box_[5] = std::min(box_[5], p->z);
    }

    for (int end = 0; end < 2; ++end) {
        const Qx3DPoint& p = end == 0 ? a : b;
        const QxPointIndexEntry* found = endIndex_.findFirstWithin(p, geometricTolerance);
        if (found == nullptr) {
            continue;
        }
        auto* v = reinterpret_cast<QxPointListVertex*>(found->value);
        // Head to tail only: the start continues a chain at its end vertex, the
        // end continues one at its start vertex.
        const bool joins = v->seg2 == nullptr && v->seg1 != nullptr &&
                           (end == 0 ? v->seg1->endVertex == v : v->seg1->startVertex == v);
        if (!joins) {
            continue;
        }
        (end == 0 ? s->startVertex : s->endVertex) = v;
        v->seg2 = s;
        ++v->degree;
        removeAllWithin(endIndex_, p, geometricTolerance);
    }

    for (int end = 0; end < 2; ++end) {
        QxPointListVertex*& slot = end == 0 ? s->startVertex : s->endVertex;
        if (slot != nullptr) {
            continue;
        }
        const Qx3DPoint& p = end == 0 ? a : b;
        vertices_.push_back(std::make_unique<QxPointListVertex>(p.x, p.y, p.z));
        QxPointListVertex* v = vertices_.back().get();
        v->seg1 = s;
        v->degree = 1;
        slot = v;
        endIndex_.insert(p.x, p.y, p.z, reinterpret_cast<QxPointIndexValue>(v));
    }
    return true;
}
