/*
 * Converts a NURBS curve to and from four sibling chunks. Writing narrows the curve's doubles to
 * floats. Reading is spread over calls: readChunk fills one value per recognised tag, in any
 * order, and makeCurve checks the knots and builds the curve after the last chunk.
 */
#include "document/QxCurveBlock.h"

#include "document/QxShapeFigureRecordsDetail.h"
#include "nurbs/QxNurbsCurve.h"

#include <cmath>

void writeCurveBlock(QxWqzFileIO& io, const QxNurbsCurve& curve) {
    io.beginChunk(wqzChunkCurveDegree);
    io.writeInt32(curve.getDegree());
    io.endChunk();
    const std::vector<Qx4DPoint>& points = curve.getControlPoints();
    io.beginChunk(wqzChunkCurveControlPoints);
    // The count comes before the points because the reader sizes its loop by it.
    io.writeInt32(static_cast<std::int32_t>(points.size()));
    for (const Qx4DPoint& p : points) {
        io.beginChunk(wqzChunkCurveControlPoint);
        io.writeFloat4(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z),
                       static_cast<float>(p.w));
        io.endChunk();
    }
    io.endChunk();
    const std::vector<double>& knots = curve.getKnotVector();
    io.beginChunk(wqzChunkCurveKnots);
    io.writeInt32(static_cast<std::int32_t>(knots.size()));
    for (double k : knots)
        io.writeFloat(static_cast<float>(k));
    io.endChunk();
    io.beginChunk(wqzChunkCurveClosed);
    io.writeBool(curve.isClosed());
    io.endChunk();
}

bool QxCurveBlockValues::readChunk(QxWqzFileIO& io, const QxChunkHeader& header) {
    using namespace shape_records;
    switch (header.tag) {
    case wqzChunkCurveDegree:
        degree = readInt32(io);
        return true;
    case wqzChunkCurveControlPoints: {
        // Each point: a chunk header (6 bytes), a type code and four floats.
        const std::size_t n = requireCount(io, readInt32(io), 6 + 2 + 16);
        // Clearing first makes a repeated chunk replace the earlier points instead of adding to
        // them.
        controlPoints.clear();
        controlPoints.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            readElementChunk(io, [&] {
                float v[4];
                readFloat4(io, v);
                controlPoints.emplace_back(v[0], v[1], v[2], v[3]);
            });
        }
        return true;
    }
    case wqzChunkCurveKnots: {
        const std::size_t k = requireCount(io, readInt32(io), 4);
        knots.clear();
        knots.reserve(k);
        for (std::size_t i = 0; i < k; ++i)
            knots.push_back(readFloat(io));
        return true;
    }
    case wqzChunkCurveClosed:
        closed = readBool(io);
        return true;
    default:
        return false;
    }
}

bool areKnotsUsable(const std::vector<double>& knots) {
    for (std::size_t i = 0; i < knots.size(); ++i) {
        // Equal neighbours pass, as repeated knots are normal: 0, 0, 1, 1 is usable, 0, 1, 0.5 is
        // not. NaN needs the finite test because it compares false with everything. An empty
        // vector passes.
        if (!std::isfinite(knots[i]) || (i > 0 && knots[i] < knots[i - 1]))
            return false;
    }
    return true;
}

std::unique_ptr<QxNurbsCurve> QxCurveBlockValues::makeCurve(bool cleanUpKnots) const {
    // Only the knots are judged here; degree and control points go to the constructor as read. The
    // values stay unchanged, so the call can be repeated.
    if (!areKnotsUsable(knots))
        return std::make_unique<QxNurbsCurve>();
    return std::make_unique<QxNurbsCurve>(knots, degree, controlPoints, closed, cleanUpKnots,
                                          curveKnotMinimumInterval);
}
