#pragma once
// The star, spiral and rectangle polylines: each shape emits its segments in
// its own frame, in its fixed order, into a QxPolylineSink, which places both
// ends by the dialog's placement matrix and adds the segment to a point list
// (ends within 5e-05 join into chains; a segment with equal ends is dropped).

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTMatrix.h"

#include <cstdint>
#include <memory>

class QxPointListShape;

class QxPolylineSink {
public:
    // Adds into a new, empty point list.
    explicit QxPolylineSink(const Qx3DTMatrix& placement);
    ~QxPolylineSink();
    QxPolylineSink(const QxPolylineSink&) = delete;
    QxPolylineSink& operator=(const QxPolylineSink&) = delete;

    // Places (x, y, z, 1) of both ends and adds the segment with attribute 0.
    void add(const Qx3DPoint& localStart, const Qx3DPoint& localEnd);
    QxPointListShape& points() { return *points_; }
    std::unique_ptr<QxPointListShape> release();

private:
    Qx3DTMatrix placement_;
    std::unique_ptr<QxPointListShape> points_;
};

// ---- Star ----

// The inner radius per unit outer radius at which each edge of a star of n
// points lies on the line through two outer points two apart: 1 for n = 3,
// 0 for n = 4, 0.381966 for the pentagram. n must be at least 3.
double starInnerRadiusRatio(int n);

// Outer radius, inner radius and point count: 2n segments zigzagging
// counter-clockwise from the inner point at 90° - 180°/n through the outer
// point on +y; a closed loop of 2n vertices. Nothing for n < 1.
void generateStar(double outerRadius, double innerRadius, int points, QxPolylineSink& sink);

// ---- Spiral ----

struct QxSpiralValues {
    float radius = 10.0f;
    float height = 20.0f;
    float totalAngle = 1080.0f; // degrees
    float angleStep = 18.0f;    // degrees
};

// The whole steps: the whole part of the single-precision quotient
// totalAngle / angleStep, held as a double (it may be far beyond any
// integer); 0 when either angle is 0 or the quotient is negative.
double spiralStepCount(const QxSpiralValues& values);
// Whether a last short segment ends the helix at the total angle: the
// single-precision remainder of totalAngle / angleStep above 5e-05.
bool spiralHasRemainder(const QxSpiralValues& values);
// The number of segments generateSpiral adds (before the point list drops
// any), as a double.
double spiralSegmentCount(const QxSpiralValues& values);
// One vertex every angleStep degrees counter-clockwise from (radius, 0, 0),
// rising evenly to the height at the total angle. The caller keeps the step
// count within what it is ready to build.
void generateSpiral(const QxSpiralValues& values, QxPolylineSink& sink);

// ---- Rectangle ----

// Width along x, length along y, pieces per edge along x (across) and along
// y (down): the lower and upper pieces, then the left and right ones, every
// piece counter-clockwise around the centre; one loop of 2 (across + down)
// vertices.
void generateRectangle(double width, double length, int across, int down, QxPolylineSink& sink);
