#pragma once
// The line-segment shape: also the working type of every routine that handles
// edges (mesh edges are handed out as segments; picking, cutting and the line
// queries take them).

#include "geometry/Qx3DFigure.h"
#include "geometry/Qx3DPoint.h"

class Qx3DSegment : public Qx3DFigure {
public:
    Qx3DSegment() = default;
    Qx3DSegment(const Qx3DPoint& start, const Qx3DPoint& end) : start_(start), end_(end) {}
    Qx3DSegment(const Qx3DSegment&) = default;
    Qx3DSegment& operator=(const Qx3DSegment&) = default;
    ~Qx3DSegment() override = default;

    // Transforms both end points affinely; always true.
    bool transform(const Qx3DTMatrix& m) override;
    // The tight box of the transformed end points.
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ, const Qx3DTMatrix& m) const override;
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;

    Qx3DPoint& getStart() { return start_; }
    Qx3DPoint& getEnd() { return end_; }
    const Qx3DPoint& getStart() const { return start_; }
    const Qx3DPoint& getEnd() const { return end_; }

    // Index 0 copies the start, 1 the end; any other index is false with out
    // untouched.
    bool getPoint(Qx3DPoint& out, int index) const;
    void getPoints(Qx3DPoint& outStart, Qx3DPoint& outEnd) const;
    // out = address of the start (0) or end (1); false for other indexes.
    bool getPointPointer(Qx3DPoint*& out, int index);

    Qx3DPoint& setStart(const Qx3DPoint& p) { return start_.assign(p); }
    Qx3DPoint& setEnd(const Qx3DPoint& p) { return end_.assign(p); }
    // Index 0 sets the start, 1 the end; false for other indexes.
    bool setPoint(const Qx3DPoint& p, int index);
    void setPoints(const Qx3DPoint& start, const Qx3DPoint& end);

    // end - start, not normalised.
    Qx3DPoint getDirection() const { return end_ - start_; }

private:
    Qx3DPoint start_;
    Qx3DPoint end_;
};

// Both end points equal by the point equality (1e-7, strict), in the same
// order: a segment and its reverse are different.
inline bool operator==(const Qx3DSegment& a, const Qx3DSegment& b) {
    return a.getStart() == b.getStart() && a.getEnd() == b.getEnd();
}
