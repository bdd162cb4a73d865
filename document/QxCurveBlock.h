#pragma once
// The four chunks that store a NURBS curve (degree, control points, knots,
// closed flag). The curve figure, the model-space trim curves of surfaces and
// the curve metaball share them; a record reader hands every sub-chunk header
// to QxCurveBlockValues::readChunk and builds the curve once the record ends.

#include "document/QxWqzFileIO.h"
#include "geometry/Qx4DPoint.h"

#include <cstdint>
#include <memory>
#include <vector>

class QxNurbsCurve;

enum : std::uint16_t {
    wqzChunkCurveDegree = 0x5430,
    wqzChunkCurveControlPoints = 0x5440,
    wqzChunkCurveControlPoint = 0x5441,
    wqzChunkCurveKnots = 0x5450,
    wqzChunkCurveClosed = 0x5458,
};

// The smallest knot interval a curve figure's (and a curve metaball's) knots
// are spread to on reading: float storage loses the precision of close knots.
inline constexpr double curveKnotMinimumInterval = 0.1;

// Writes the four chunks of the curve (weighted control points as stored).
void writeCurveBlock(QxWqzFileIO& io, const QxNurbsCurve& curve);

// Whether a knot vector read from a file is finite and non-decreasing; the
// curves and surfaces take no other (their evaluation assumes it).
bool areKnotsUsable(const std::vector<double>& knots);

struct QxCurveBlockValues {
    std::int32_t degree = 0;
    std::vector<Qx4DPoint> controlPoints;
    std::vector<double> knots;
    bool closed = false;

    // Consumes the chunk whose header was just read when its tag is one of
    // the four (true); false, with nothing read, for any other tag. Counts
    // that do not fit in the chunk are damage.
    bool readChunk(QxWqzFileIO& io, const QxChunkHeader& header);
    // The curve of the values: an empty curve (degree 0, no knots, no control
    // points) when the counts do not fit or the knots are not usable. With cleanUpKnots the knots
    // are spread to curveKnotMinimumInterval.
    std::unique_ptr<QxNurbsCurve> makeCurve(bool cleanUpKnots) const;
};
