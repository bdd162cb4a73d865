// The NURBS curve figure's record (0x5140).

#include "document/QxCurveBlock.h"
#include "document/QxNativeFileContext.h"
#include "document/QxShapeFigureRecordsDetail.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "nurbs/QxNurbsCurve.h"

#include <algorithm>
#include <cmath>

namespace {

enum : std::uint16_t {
    chunkDrawType = 0x5421,
    chunkDrawPrecision = 0x5428,
    chunkHasCentre = 0x5429,
    chunkCentre = 0x542A,
    chunkRadius = 0x5459,
};

// Bit 0: the curve is drawn; bit 1: the control polygon is drawn.
std::int32_t curveDrawType(const QxNurbsCurveFigure& f) {
    return (f.showCurve ? 1 : 0) | (f.showControlPolygon ? 2 : 0);
}

} // namespace

void writeNurbsCurveRecord(QxWqzFileIO& io, const QxModelFigure& figure,
                           const QxNativeWriteContext& context) {
    const auto& curve = static_cast<const QxNurbsCurveFigure&>(figure);
    writeFigureCommonChunks(io, figure, context, true);
    io.beginChunk(chunkDrawType);
    io.writeInt32(curveDrawType(curve));
    io.endChunk();
    io.beginChunk(chunkDrawPrecision);
    io.writeInt32(curve.drawPrecision);
    io.endChunk();
    if (curve.hasCentre) {
        io.beginChunk(chunkHasCentre);
        io.writeBool(true);
        io.endChunk();
        io.beginChunk(chunkCentre);
        shape_records::writePoint(io, curve.centre);
        io.endChunk();
    }
    writeCurveBlock(io, curve.getCurve() ? *curve.getCurve() : QxNurbsCurve());
    io.beginChunk(chunkRadius);
    io.writeFloat(curve.radius);
    io.endChunk();
}

std::unique_ptr<QxModelFigure> readNurbsCurveRecord(QxWqzFileIO& io, QxFigureRecordCommon& common) {
    using namespace shape_records;
    std::int32_t drawType = 1;
    std::int32_t precision = QxNurbsCurveFigure().drawPrecision;
    bool hasCentre = false;
    Qx3DPoint centre{0, 0, 0};
    float radius = 0.0f;
    QxCurveBlockValues block;
    forEachSubChunk(io, [&](const QxChunkHeader& header) {
        if (common.readCommonChunk(io, header) || block.readChunk(io, header))
            return;
        switch (header.tag) {
        case chunkDrawType:
            drawType = readInt32(io);
            break;
        case chunkDrawPrecision:
            precision = readInt32(io);
            break;
        case chunkHasCentre:
            hasCentre = readBool(io);
            break;
        case chunkCentre:
            centre = readPoint(io);
            break;
        case chunkRadius:
            radius = readFloat(io);
            break;
        default:
            break; // skipped by its length
        }
    });

    auto figure = std::make_unique<QxNurbsCurveFigure>();
    figure->showCurve = (drawType & 1) != 0;
    figure->showControlPolygon = (drawType & 2) != 0;
    // The figure samples every span this many times: a value from a damaged
    // or hostile file must not make it allocate without bound.
    figure->drawPrecision = std::clamp(precision, 1, maximumCurveDrawPrecision);
    figure->radius = radius;
    if (hasCentre) {
        figure->hasCentre = true;
        figure->centre = centre;
    }
    // Float storage loses the precision of close knots: spread them again.
    figure->setShape(block.makeCurve(true).release());
    // Points the curve could not be made of (a degree, knots or weights the
    // file damaged): the figure is dropped and named, not kept empty.
    const QxNurbsCurve* made = figure->getCurve();
    const bool unmade = made == nullptr || made->getControlPoints().empty();
    const bool nonFinite = std::any_of(block.controlPoints.begin(), block.controlPoints.end(),
                                       [](const Qx4DPoint& p) {
                                           return !std::isfinite(p.x) || !std::isfinite(p.y) ||
                                                  !std::isfinite(p.z) || !std::isfinite(p.w);
                                       });
    if (!block.controlPoints.empty() && (unmade || nonFinite))
        common.batch.brokenFigures.push_back(figure.get());
    return figure;
}
