#pragma once
// Planar points with a payload each, kept sorted along x and along y. Box
// searches scan the order along which the query box is the smaller share of
// the stored extent. Points are never moved or merged.

#include "geometry/QxGeometryConstants.h"
#include "geometry/QxOrderedKey.h"
#include "geometry/QxVectors.h"

#include <algorithm>
#include <list>
#include <map>
#include <optional>
#include <vector>

template <typename Payload> class QxPointIndex2D {
public:
    QxPointIndex2D() = default;
    QxPointIndex2D(const QxPointIndex2D&) = delete;
    QxPointIndex2D& operator=(const QxPointIndex2D&) = delete;
    virtual ~QxPointIndex2D() = default;

    // Stores the point and widens the box; equal points give separate records.
    void insert(double x, double y, const Payload& payload) {
        points_.push_back(Record{x, y, payload, {}, {}, {}});
        Record& r = points_.back();
        r.self = std::prev(points_.end());
        r.inX = byX_.emplace(x, &r);
        r.inY = byY_.emplace(y, &r);
        maxX_ = std::max(maxX_, x);
        maxY_ = std::max(maxY_, y);
        minX_ = std::min(minX_, x);
        minY_ = std::min(minY_, y);
    }

    // Appends the payloads of the points inside the closed box, in scan order;
    // true when any was found. `out` is not cleared.
    bool collectInBox(std::vector<Payload>& out, double maxX, double maxY, double minX,
                      double minY) const {
        bool found = false;
        scanBox(maxX, maxY, minX, minY, [&](const Record& r) {
            out.push_back(r.payload);
            found = true;
            return true;
        });
        return found;
    }

    // The payload of the first point inside the closed box in scan order.
    bool findFirstInBox(double maxX, double maxY, double minX, double minY,
                        Payload& payload) const {
        bool found = false;
        scanBox(maxX, maxY, minX, minY, [&](const Record& r) {
            payload = r.payload;
            found = true;
            return false;
        });
        return found;
    }

    // A point within geometricTolerance on both axes, or none.
    std::optional<Payload> findPointNear(const Qx2DVector& p) const {
        Payload payload{};
        if (findFirstInBox(p.x + geometricTolerance, p.y + geometricTolerance,
                           p.x - geometricTolerance, p.y - geometricTolerance, payload)) {
            return payload;
        }
        return std::nullopt;
    }

    bool collectPointsNear(double x, double y, std::vector<Payload>& out) const {
        return collectInBox(out, x + geometricTolerance, y + geometricTolerance,
                            x - geometricTolerance, y - geometricTolerance);
    }

    // Removes every point within geometricTolerance of (x, y) that carries this
    // payload; true when any was removed. The box is not shrunk.
    bool removeNear(double x, double y, const Payload& payload) {
        std::vector<const Record*> doomed;
        scanBox(x + geometricTolerance, y + geometricTolerance, x - geometricTolerance,
                y - geometricTolerance, [&](const Record& r) {
                    if (r.payload == payload) {
                        doomed.push_back(&r);
                    }
                    return true;
                });
        for (const Record* r : doomed) {
            byX_.erase(r->inX);
            byY_.erase(r->inY);
            points_.erase(r->self);
        }
        return !doomed.empty();
    }

    int getCount() const { return static_cast<int>(points_.size()); }

    void getBounds(double& maxX, double& maxY, double& minX, double& minY) const {
        maxX = maxX_;
        maxY = maxY_;
        minX = minX_;
        minY = minY_;
    }

private:
    struct Record;
    using Order = std::multimap<double, Record*, QxNanLastLess>;

    struct Record {
        double x;
        double y;
        Payload payload;
        typename Order::iterator inX;
        typename Order::iterator inY;
        typename std::list<Record>::iterator self;
    };

    // Calls visit(record) for each point inside the closed box in scan order
    // until it returns false.
    template <typename Visit>
    void scanBox(double maxX, double maxY, double minX, double minY, Visit visit) const {
        const double fx = std::min(emptyBoxValue, std::max(geometricTolerance, maxX - minX) /
                                                      std::max(geometricTolerance, maxX_ - minX_));
        const double fy =
            std::max(geometricTolerance, maxY - minY) / std::max(geometricTolerance, maxY_ - minY_);
        const bool alongY = fx > fy;
        const Order& order = alongY ? byY_ : byX_;
        const double low = alongY ? minY : minX;
        const double high = alongY ? maxY : maxX;
        for (auto it = order.lower_bound(low); it != order.end() && it->first <= high; ++it) {
            const Record& r = *it->second;
            if (r.x >= minX && r.x <= maxX && r.y >= minY && r.y <= maxY && !visit(r)) {
                return;
            }
        }
    }

    double maxX_ = -emptyBoxValue;
    double maxY_ = -emptyBoxValue;
    double minX_ = emptyBoxValue;
    double minY_ = emptyBoxValue;
    std::list<Record> points_;
    Order byX_;
    Order byY_;
};
