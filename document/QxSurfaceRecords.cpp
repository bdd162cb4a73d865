// The NURBS surface figure's record (0x5148) with its trim curves and
// texture mappings.

#include "document/QxCurveBlock.h"
#include "document/QxDeferredFigureBuilds.h"
#include "document/QxShapeFigureRecordsDetail.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <algorithm>

namespace {

// Writes a NURBS surface figure as a sequence of tagged chunks and builds the figure again from
// them. The writer emits the common chunks, draw settings, degrees, control points, knots and
// closed flags, then trim curves and texture mappings if there are any. The reader accepts the
// chunks in any order, so it gathers their values in locals and makes the figure and its surface
// only after the last one. These tags are the contract between both halves: a value changed on one
// side makes the other skip the chunk. Damage is either thrown at once or noted by listing the
// finished figure as broken in the batch.
enum : std::uint16_t {
    chunkSurfaceDrawType = 0x5461,
    chunkDrawPrecision = 0x5468,
    chunkDegrees = 0x5470,
    chunkControlPoints = 0x5480,
    chunkControlPoint = 0x5481,
    chunkKnots = 0x5490,
    chunkClosed = 0x5498,
    chunkTextures = 0x54A0,
    chunkTextureFirst = 0x54A1, // + texture kind
    chunkTrimCurves = 0x54B0,
    chunkTrimCurve = 0x54B1,
    chunkTrimSpaceCurve = 0x54B2,
    chunkTrimParameterCurve = 0x54B8,
    chunkParameterPoints = 0x54B9,
    chunkParameterPoint = 0x54BA,
};

// Bit 0: surface, bit 1: control polygon, bit 2: wireframe.
std::int32_t surfaceDrawType(const QxNurbsSurfaceFigure& f) {
    // The reader tests the same bits; surface and wireframe without the control polygon give 1 | 4
    // = 5.
    return (f.showSurface ? 1 : 0) | (f.showControlPolygon ? 2 : 0) | (f.showWireframe ? 4 : 0);
}

void writeSurfaceInt32Chunk(QxWqzFileIO& io, std::uint16_t tag, std::int32_t value) {
    io.beginChunk(tag);
    io.writeInt32(value);
    io.endChunk();
}

// The count goes first because two lists can follow one another in a single chunk, as the u and v
// knots do. Knots are doubles in memory but floats in the file, so 0.1 comes back as the nearest
// float, and two knots closer than float precision come back equal.
void writeKnots(QxWqzFileIO& io, const std::vector<double>& knots) {
    io.writeInt32(static_cast<std::int32_t>(knots.size()));
    for (double k : knots)
        io.writeFloat(static_cast<float>(k));
}

// Matches readParameterCurve(): the point chunk holds a count and then one sub-chunk per point
// with three floats, x, y and z. The degree, knot and closed tags come from the shared curve
// block, while the point tags are this file's own.
void writeParameterCurve(QxWqzFileIO& io, const QxBSplineCurve& curve) {
    writeSurfaceInt32Chunk(io, wqzChunkCurveDegree, curve.getDegree());
    io.beginChunk(chunkParameterPoints);
    const std::vector<Qx3DVector>& points = curve.getControlPoints();
    io.writeInt32(static_cast<std::int32_t>(points.size()));
    for (const Qx3DVector& p : points) {
        io.beginChunk(chunkParameterPoint);
        io.writeFloat(static_cast<float>(p.x));
        io.writeFloat(static_cast<float>(p.y));
        io.writeFloat(static_cast<float>(p.z));
        io.endChunk();
    }
    io.endChunk();
    io.beginChunk(wqzChunkCurveKnots);
    writeKnots(io, curve.getKnotVector());
    io.endChunk();
    io.beginChunk(wqzChunkCurveClosed);
    io.writeBool(curve.isClosed());
    io.endChunk();
}

void writeTrimCurves(QxWqzFileIO& io, const QxNurbsSurfaceFigure& figure) {
    // The two lists run in parallel, entry i of both describing one trim. Taking the shorter
    // length keeps the indexing in range: 3 space curves and 2 parameter curves give 2 entries.
    const std::size_t count = std::min(figure.trimCurves.size(), figure.trimParameterCurves.size());
    if (count == 0)
        return;
    io.beginChunk(chunkTrimCurves);
    for (std::size_t i = 0; i < count; ++i) {
        const QxNurbsCurve* space = figure.trimCurves[i].get();
        const QxBSplineCurve* parameter = figure.trimParameterCurves[i].get();
        io.beginChunk(chunkTrimCurve);
        // 0 means no parameter curve, 1 a parameter curve alone, 2 both. An entry with neither
        // curve is still written, as kind 0 without sub-chunks, and readTrimCurves() drops it.
        io.writeInt32(parameter == nullptr ? 0 : (space == nullptr ? 1 : 2));
        if (space) {
            io.beginChunk(chunkTrimSpaceCurve);
            writeCurveBlock(io, *space);
            io.endChunk();
        }
        if (parameter) {
            io.beginChunk(chunkTrimParameterCurve);
            writeParameterCurve(io, *parameter);
            io.endChunk();
        }
        io.endChunk();
    }
    io.endChunk();
}

void writeTextureMappings(QxWqzFileIO& io, const QxNurbsSurfaceFigure& figure,
                          const QxNativeWriteContext& context) {
    bool any = false;
    for (const auto& binding : figure.textures)
        any = any || binding != nullptr;
    // Leaves the whole texture chunk out when no kind is bound, rather than writing an empty one.
    if (!any)
        return;
    io.beginChunk(chunkTextures);
    for (int kind = 0; kind < QxNurbsSurfaceFigure::kTextureKindCount; ++kind) {
        const QxTextureBinding* binding = figure.textures[kind].get();
        if (!binding)
            continue;
        // The kind is stored in the tag, so unbound kinds can be left out without shifting the
        // others: kind 2 gets 0x54A3 even if kinds 0 and 1 are missing.
        io.beginChunk(static_cast<std::uint16_t>(chunkTextureFirst + kind));
        // The file holds a number for the texture, not its address; the reader turns it back
        // through textureForReference(). The four floats after it must stay in this order, since
        // they are read by position.
        io.writeInt32(context.textureNumber(binding->texture));
        io.writeFloat(binding->offsetU);
        io.writeFloat(binding->offsetV);
        io.writeFloat(binding->repeatU);
        io.writeFloat(binding->repeatV);
        io.endChunk();
    }
    io.endChunk();
}

std::vector<double> readKnots(QxWqzFileIO& io) {
    using namespace shape_records;
    // A stored knot takes 4 bytes, so a count of 100 needs 400 bytes left in the chunk; the test
    // comes before reserve() so that a damaged count cannot ask for a huge allocation.
    const std::size_t k = requireCount(io, readInt32(io), 4);
    std::vector<double> knots;
    knots.reserve(k);
    for (std::size_t i = 0; i < k; ++i)
        knots.push_back(readFloat(io));
    return knots;
}

// The parameter-space curve of a trim entry: sub-chunks in any order,
// control points as three raw floats.
std::unique_ptr<QxBSplineCurve> readParameterCurve(QxWqzFileIO& io) {
    using namespace shape_records;
    // These values stand for any chunk the entry lacks; the curve is made even when some are
    // missing.
    std::int32_t degree = 0;
    std::vector<Qx3DVector> points;
    std::vector<double> knots;
    bool closed = false;
    forEachSubChunk(io, [&](const QxChunkHeader& header) {
        switch (header.tag) {
        case wqzChunkCurveDegree:
            degree = readInt32(io);
            break;
        case chunkParameterPoints: {
            // Each point is a chunk of its own with 12 bytes of floats, so 10 points need at least
            // 180 bytes here.
            const std::size_t n = requireCount(io, readInt32(io), 6 + 12);
            // A repeated point chunk replaces the earlier points instead of adding to them.
            points.clear();
            points.reserve(n);
            for (std::size_t i = 0; i < n; ++i) {
                readElementChunk(io, [&] {
                    const double x = readFloat(io);
                    const double y = readFloat(io);
                    const double w = readFloat(io);
                    points.emplace_back(x, y, w);
                });
            }
            break;
        }
        case wqzChunkCurveKnots:
            knots = readKnots(io);
            break;
        case wqzChunkCurveClosed:
            closed = readBool(io);
            break;
        default:
            break;
        }
    });
    // An unusable knot list is handed on as empty; the points, degree and closed flag are still
    // passed to the curve.
    if (!areKnotsUsable(knots))
        knots.clear();
    return std::make_unique<QxBSplineCurve>(std::move(knots), std::move(points), degree, closed);
}

// Owns both curves of one trim until the figure takes them over; either may be null, but
// readTrimCurves() keeps no pair with both null.
struct TrimPair {
    std::unique_ptr<QxNurbsCurve> space;
    std::unique_ptr<QxBSplineCurve> parameter;
};

// The entries of 0x54B0. The kind number is ignored: what the entry holds
// decides. Other sub-chunks of an entry are skipped by their length.
void readTrimCurves(QxWqzFileIO& io, std::vector<TrimPair>& trims) {
    using namespace shape_records;
    forEachSubChunk(io, [&](const QxChunkHeader& entry) {
        if (entry.tag != chunkTrimCurve)
            return;
        // The value is unused but has to be read: it stands before the sub-chunks, and its bytes
        // would otherwise be taken for a chunk header.
        readInt32(io); // the kind
        TrimPair pair;
        forEachSubChunk(io, [&](const QxChunkHeader& header) {
            if (header.tag == chunkTrimSpaceCurve) {
                QxCurveBlockValues block;
                // The block collects values from the sub-chunks in whatever order they come, so
                // the curve can be made only after this loop.
                forEachSubChunk(io, [&](const QxChunkHeader& h) { block.readChunk(io, h); });
                pair.space = block.makeCurve(false); // trim curves keep their knots
            } else if (header.tag == chunkTrimParameterCurve) {
                pair.parameter = readParameterCurve(io);
            }
        });
        // An entry without either curve trims nothing.
        if (pair.space || pair.parameter)
            trims.push_back(std::move(pair));
    });
}

// One texture kind as read. The values are offset u, offset v, repeat u and repeat v, in file
// order. The flag is separate from the pointer, so a mapping whose texture resolves to null is
// still passed to the figure.
struct Mapping {
    bool present = false;
    QxTexture* texture = nullptr;
    float values[4] = {0, 0, 1, 1};
};

} // namespace

void writeNurbsSurfaceRecord(QxWqzFileIO& io, const QxModelFigure& figure,
                             const QxNativeWriteContext& context) {
    // The cast is unchecked: the figure must be a QxNurbsSurfaceFigure, which the record table
    // ensures by pairing this writer with kFigureNurbsSurface.
    const auto& surfaceFigure = static_cast<const QxNurbsSurfaceFigure&>(figure);
    writeFigureCommonChunks(io, figure, context, true);
    writeSurfaceInt32Chunk(io, chunkSurfaceDrawType, surfaceDrawType(surfaceFigure));
    writeSurfaceInt32Chunk(io, chunkDrawPrecision, surfaceFigure.drawPrecision);
    // A figure without a surface is written from this default one, so the point chunk is still
    // there; the reader counts a record without it as broken.
    const QxNurbsSurface empty;
    const QxNurbsSurface& surface =
        surfaceFigure.getSurface() ? *surfaceFigure.getSurface() : empty;
    io.beginChunk(chunkDegrees);
    io.writeInt32(surface.getDegree(1));
    io.writeInt32(surface.getDegree(2));
    io.endChunk();
    const std::vector<Qx4DPoint>& grid = surface.getControlPoints();
    const std::int64_t nu = surface.getControlPointCount(1);
    const std::int64_t nv = surface.getControlPointCount(2);
    // A rejected surface keeps its counts but no points: write what there is.
    const bool gridFits = nu >= 0 && nv >= 0 && static_cast<std::size_t>(nu * nv) == grid.size();
    io.beginChunk(chunkControlPoints);
    // Counts of 4 × 4 with an empty grid are written as 0 × 0, so the counts always agree with the
    // points that follow. Points go out in grid order and are read back the same way.
    io.writeInt32(gridFits ? static_cast<std::int32_t>(nu) : 0);
    io.writeInt32(gridFits ? static_cast<std::int32_t>(nv) : 0);
    if (gridFits) {
        for (const Qx4DPoint& p : grid) {
            io.beginChunk(chunkControlPoint);
            io.writeFloat4(static_cast<float>(p.x), static_cast<float>(p.y),
                           static_cast<float>(p.z), static_cast<float>(p.w));
            io.endChunk();
        }
    }
    io.endChunk();
    io.beginChunk(chunkKnots);
    writeKnots(io, surface.getKnotVector(1));
    writeKnots(io, surface.getKnotVector(2));
    io.endChunk();
    io.beginChunk(chunkClosed);
    io.writeBool(surface.isClosed(1));
    io.writeBool(surface.isClosed(2));
    io.endChunk();
    writeTrimCurves(io, surfaceFigure);
    writeTextureMappings(io, surfaceFigure, context);
}

std::unique_ptr<QxModelFigure> readNurbsSurfaceRecord(QxWqzFileIO& io,
                                                      QxFigureRecordCommon& common) {
    using namespace shape_records;
    // Without a draw type chunk the surface and wireframe are shown and the control polygon is
    // hidden.
    std::int32_t drawType = 1 | 4;
    std::int32_t precision = QxNurbsSurfaceFigure::kDefaultDrawPrecision;
    std::int32_t degreeU = 0, degreeV = 0;
    std::int32_t countU = 0, countV = 0;
    std::vector<Qx4DPoint> grid;
    std::vector<double> knotsU, knotsV;
    bool closedU = false, closedV = false;
    std::vector<TrimPair> trims;
    Mapping mappings[QxNurbsSurfaceFigure::kTextureKindCount];
    bool pointsPresent = false;
    bool pointsBeyondCounts = false;

    forEachSubChunk(io, [&](const QxChunkHeader& header) {
        // Common chunks are offered first, and one taken there never reaches the switch, so a tag
        // added below must not be one that the common reader takes.
        if (common.readCommonChunk(io, header))
            return;
        switch (header.tag) {
        case chunkSurfaceDrawType:
            drawType = readInt32(io);
            break;
        case chunkDrawPrecision:
            precision = readInt32(io);
            break;
        case chunkDegrees:
            degreeU = readInt32(io);
            degreeV = readInt32(io);
            break;
        case chunkControlPoints: {
            countU = readInt32(io);
            countV = readInt32(io);
            // Each sign is tested separately because two negative counts have a positive product:
            // -2 × -3 would pass as 6 points.
            if (countU < 0 || countV < 0)
                QxWqzFileIO::throwDamaged();
            const std::size_t n = requireCount(
                io, static_cast<std::int64_t>(countU) * static_cast<std::int64_t>(countV), 6 + 18);
            grid.clear();
            grid.reserve(n);
            for (std::size_t i = 0; i < n; ++i) {
                readElementChunk(io, [&] {
                    float v[4];
                    readFloat4(io, v);
                    grid.emplace_back(v[0], v[1], v[2], v[3]);
                });
            }
            pointsPresent = true;
            // Points stored beyond what the counts say (16 points under
            // counts of 0 × 0): the counts are damaged.
            pointsBeyondCounts = io.bytesLeftInChunk() > 0;
            break;
        }
        case chunkKnots:
            // Both lists share one chunk without tags of their own, so u has to be read before v.
            knotsU = readKnots(io);
            knotsV = readKnots(io);
            break;
        case chunkClosed:
            closedU = readBool(io);
            closedV = readBool(io);
            break;
        case chunkTrimCurves:
            readTrimCurves(io, trims);
            break;
        case chunkTextures:
            forEachSubChunk(io, [&](const QxChunkHeader& h) {
                const int kind = h.tag - chunkTextureFirst;
                // This return leaves only the inner handler; forEachSubChunk() then skips the
                // unknown kind and goes on with the next. A tag below 0x54A1 gives a negative
                // kind, as the subtraction is done in int.
                if (kind < 0 || kind >= QxNurbsSurfaceFigure::kTextureKindCount)
                    return;
                Mapping& m = mappings[kind];
                m.texture = common.batch.textureForReference(readInt32(io));
                for (float& value : m.values)
                    value = readFloat(io);
                m.present = true;
            });
            break;
        default:
            break;
        }
    });

    auto figure = std::make_unique<QxNurbsSurfaceFigure>();
    // Subdivisions per knot span in u and v: bounded like the curve's.
    figure->drawPrecision = std::clamp(precision, 1, maximumSurfaceDrawPrecision);
    figure->showSurface = (drawType & 1) != 0;
    figure->showControlPolygon = (drawType & 2) != 0;
    figure->showWireframe = (drawType & 4) != 0;
    // release() gives up ownership, and either pointer may be null when the entry held just one
    // curve.
    for (TrimPair& pair : trims)
        figure->addTrimCurve(pair.space.release(), pair.parameter.release());
    // No point chunk (the writer always writes one), points beyond the
    // counts, or all knots of a direction equal (a surface of no area): the
    // record is damaged, and the figure is dropped and named.
    const auto noSpan = [](const std::vector<double>& knots) {
        // Comparing the ends is enough for an ascending list: 0, 0, 1, 1 has a span, 2, 2, 2, 2
        // has none. An empty list is not counted here.
        return !knots.empty() && knots.front() == knots.back();
    };
    // Has to be worked out before the knots are cleared or moved below, since noSpan() returns
    // false for an emptied list.
    const bool broken = !pointsPresent || pointsBeyondCounts || noSpan(knotsU) || noSpan(knotsV);
    // One bad direction clears both lists, as a surface needs knots in u and v alike.
    if (!areKnotsUsable(knotsU) || !areKnotsUsable(knotsV)) {
        knotsU.clear(); // the constructor then refuses the surface
        knotsV.clear();
    }
    // Surface knots are never spread: they keep what the file holds. A read
    // into a batch leaves the triangles and knot lines of an untrimmed shown
    // surface to their first reader (the first draw makes them across the
    // team).
    auto* surface = new QxNurbsSurface(std::move(knotsU), std::move(knotsV), countU, countV,
                                       std::move(grid), degreeU, degreeV, closedU, closedV);
    if (common.deferred != nullptr)
        figure->setShapeForFirstDraw(surface);
    else
        figure->setShape(surface);
    // The batch gets a plain pointer while the returned unique_ptr keeps ownership, so the figure
    // must stay alive for as long as that list is used.
    if (broken)
        common.batch.brokenFigures.push_back(figure.get());
    for (int kind = 0; kind < QxNurbsSurfaceFigure::kTextureKindCount; ++kind) {
        const Mapping& m = mappings[kind];
        // Kinds absent from the file are passed over, leaving the new figure's own state for them.
        if (m.present)
            figure->setTextureBinding(kind, m.texture, m.values[0], m.values[1], m.values[2],
                                      m.values[3]);
    }
    return figure;
}
