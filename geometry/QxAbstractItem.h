#pragma once
// Payloads that the box tree's nearest search can measure.

#include "geometry/Qx3DPoint.h"

class QxAbstractItem {
public:
    virtual ~QxAbstractItem() = default;
    // Squared distance from (x, y, z); `context` is the caller's search record.
    virtual double squaredDistance(const double& x, const double& y, const double& z,
                                   void* context) const = 0;

protected:
    QxAbstractItem() = default;
    QxAbstractItem(const QxAbstractItem&) = default;
    QxAbstractItem& operator=(const QxAbstractItem&) = default;
};

// One point of a caller's array; the context is ignored.
class QxPointItem : public QxAbstractItem {
public:
    QxPointItem(const Qx3DPoint* points, int index) : points_(points), index_(index) {}

    double squaredDistance(const double& x, const double& y, const double& z,
                           void*) const override {
        const Qx3DPoint& p = points_[index_];
        const double dx = p.x - x;
        const double dy = p.y - y;
        const double dz = p.z - z;
        return dx * dx + dy * dy + dz * dz;
    }

    const Qx3DPoint* points() const { return points_; }
    int index() const { return index_; }

private:
    const Qx3DPoint* points_;
    int index_;
};
