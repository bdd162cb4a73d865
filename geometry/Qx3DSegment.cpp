/*
 * Implements the segment by handing the work to its two end points, which are stored in order and
 * never swapped. Boxes are derived from them on each call, so no cached state needs updating after
 * a change.
 */
#include "geometry/Qx3DSegment.h"

bool Qx3DSegment::transform(const Qx3DTMatrix& m) {
    start_.transform(m);
    end_.transform(m);
    return true;
}

void Qx3DSegment::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                            double& minY, double& minZ,
                                            const Qx3DTMatrix& m) const {
    // Moving a copy keeps this segment unchanged and the box tight: (0, 0, 0) to (1, 1, 0) turned
    // 45 degrees about z has almost no x width, where the base class's box would be about 1.41
    // wide.
    Qx3DSegment copy(*this);
    copy.transform(m);
    copy.getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
}

void Qx3DSegment::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                 double& minY, double& minZ) const {
    // The ends may come in either order on each axis; equal values give a flat box.
    auto axis = [](double s, double e, double& maximum, double& minimum) {
        if (s < e) {
            maximum = e;
            minimum = s;
        } else {
            maximum = s;
            minimum = e;
        }
    };
    axis(start_.x, end_.x, maxX, minX);
    axis(start_.y, end_.y, maxY, minY);
    axis(start_.z, end_.z, maxZ, minZ);
}

bool Qx3DSegment::getPoint(Qx3DPoint& out, int index) const {
    switch (index) {
    case 0:
        out.assign(start_);
        return true;
    case 1:
        out.assign(end_);
        return true;
    default:
        return false;
    }
}

void Qx3DSegment::getPoints(Qx3DPoint& outStart, Qx3DPoint& outEnd) const {
    outStart.assign(start_);
    outEnd.assign(end_);
}

bool Qx3DSegment::getPointPointer(Qx3DPoint*& out, int index) {
    switch (index) {
    case 0:
        // The pointer leads into this segment: writes through it move the end, and it must not
        // outlive the segment.
        out = &start_;
        return true;
    case 1:
        out = &end_;
        return true;
    default:
        return false;
    }
}

bool Qx3DSegment::setPoint(const Qx3DPoint& p, int index) {
    switch (index) {
    case 0:
        start_.assign(p);
        return true;
    case 1:
        end_.assign(p);
        return true;
    default:
        return false;
    }
}

void Qx3DSegment::setPoints(const Qx3DPoint& start, const Qx3DPoint& end) {
    // The start is overwritten first, so the end argument must not refer to this segment's own
    // start.
    start_.assign(start);
    end_.assign(end);
}
