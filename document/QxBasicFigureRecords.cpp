// Records of the basic figures: point, line segment, triangle, polyline, arc,
// camera path and part figure here; light, text and height map in files of
// their own. Every record is a flat tag table over a struct of its values.

#include "document/QxBasicRecordFunctions.h"
#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxCameraPath.h"
#include "figures/basic/QxCameraPathFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "geometry/QxArc.h"
#include "geometry/QxPointList.h"
#include "mesh/QxTriangleFigure.h"

#include <array>

namespace {

// These numbers are the file format itself: a table row uses one constant for writing and reading,
// so changing a value leaves the matching chunks of existing files unrecognised. The tags of
// nested list entries, such as tagPolylineStart or tagCameraPathUpper, are written but not
// compared on reading, where position decides.
enum : std::uint16_t {
    tagPointRadius = 0x5112,
    tagSegmentStart = 0x5311,
    tagSegmentEnd = 0x5312,
    tagSegmentRadius = 0x5313,
    tagTriangleVertex1 = 0x5321,
    tagTriangleVertex2 = 0x5322,
    tagTriangleVertex3 = 0x5323,
    tagTriangleMapping = 0x5330,
    tagPolylineSegments = 0x5410,
    tagPolylineSegment = 0x5411,
    tagPolylineStart = 0x5412,
    tagPolylineEnd = 0x5413,
    tagPolylineDrawVertices = 0x5414,
    tagPolylineRadius = 0x5415,
    tagCameraPathVertices = 0x5900,
    tagCameraPathVertex = 0x5910,
    tagCameraPathPosition = 0x5920,
    tagCameraPathDirection = 0x5930,
    tagCameraPathUpper = 0x5940,
    tagCameraPathName = 0x5950,
    tagPartReference = 0x6600,
    tagPartDrawType = 0x6608,
    tagPartOrigin = 0x6610,
    tagPartAngles = 0x6611,
    tagPartExpansion = 0x6612,
    tagArcCentre = 0x6650,
    tagArcNormal = 0x6651,
    tagArcStart = 0x6652,
    tagArcAngle = 0x6653,
    tagArcRadius = 0x6654,
};

// Smallest bytes of one polyline segment and one camera-path station as
// written (headers and typed points), to bound their counts by the chunk.
constexpr std::uint64_t polylineSegmentBytes = 6 + (6 + 14) * 2;
// A chunk header takes 6 bytes (2 of tag, 4 of length) and a typed point 14 (2 of type, 12 for
// three floats). A station is one header around three such chunks, 6 + 20 * 3 = 66 bytes; a
// polyline segment holds two, which gives 46.
constexpr std::uint64_t cameraPathStationBytes = 6 + (6 + 14) * 3;

// A list count: negative, or more entries than the chunk can hold, is damage.
std::size_t readListCount(QxWqzFileIO& io, std::uint64_t entryBytes) {
    // Reads the count that opens a list chunk and checks it before the caller reserves memory for
    // that many entries.
    const std::int32_t n = readRecordInt32(io);
    // The sign has to be tested before the cast below, which would turn -1 into an enormous
    // unsigned count.
    if (n < 0)
        QxWqzFileIO::throwDamaged();
    // Three polyline segments need 3 * 46 = 138 bytes still in the chunk. The product is taken in
    // 64 bits, so even the largest 32-bit count cannot wrap round and pass. The bound also keeps
    // the caller's reserve in proportion to the data really present.
    io.requireInChunk(static_cast<std::uint64_t>(n) * entryBytes);
    return static_cast<std::size_t>(n);
}

// The fixed nesting of list entries: the next chunk is entered whatever its tag.
void enterNextChunk(QxWqzFileIO& io) {
    // A missing header is damage here because the list count has already promised this entry.
    // Every call needs its own leaveChunk once the contents are read, or the reader stays one
    // level too deep for what follows.
    QxChunkHeader header;
    if (!io.readChunkHeader(header))
        QxWqzFileIO::throwDamaged();
    io.enterChunk(header);
}

// Wraps one typed point in a chunk of its own, 20 bytes in total; readNestedPoint is the reading
// side.
void writeChunkPoint(QxWqzFileIO& io, std::uint16_t tag, const Qx3DPoint& p) {
    io.beginChunk(tag);
    writeRecordPoint(io, p);
    io.endChunk();
}

// Same layout as writeChunkPoint but with the vector form of the value, so it has to be read back
// with readNestedVector and not readNestedPoint.
void writeChunkVector(QxWqzFileIO& io, std::uint16_t tag, const Qx3DPoint& v) {
    io.beginChunk(tag);
    writeRecordVector(io, v);
    io.endChunk();
}

// Enters, reads and leaves one chunk written by writeChunkPoint. The tag is not looked at, so
// callers must read entries in exactly the order they were written.
Qx3DPoint readNestedPoint(QxWqzFileIO& io) {
    enterNextChunk(io);
    const Qx3DPoint p = readRecordPoint(io);
    io.leaveChunk();
    return p;
}

Qx3DPoint readNestedVector(QxWqzFileIO& io) {
    enterNextChunk(io);
    const Qx3DPoint v = readRecordVector(io);
    io.leaveChunk();
    return v;
}

// Takes the row count from the array type, so a row added to a table is picked up without a number
// to update. The span does not own the rows; it is meant for the constant tables here, which live
// as long as the program.
template <class Values, std::size_t N>
std::span<const QxRecordField<Values>> rowsOf(const QxRecordField<Values> (&rows)[N]) {
    return {rows, N};
}

// ---- Point ----

struct PointValues {
    // Kept in the struct for the reader, but it has no row in pointFields because the position is
    // stored without a chunk.
    Qx3DPoint position;
    float radius = 0.0f;
};

// A row holds the tag, an optional condition for writing, the payload writer and the payload
// reader. The lambdas deal with the payload alone and neither begin nor end the chunk. The other
// tables here follow the same pattern.
constexpr QxRecordField<PointValues> pointFields[] = {
    {tagPointRadius, nullptr,
     [](QxWqzFileIO& io, const PointValues& v) { io.writeFloat(v.radius); },
     [](QxWqzFileIO& io, PointValues& v) { v.radius = readRecordFloat(io); }},
};

void writePointRecord(QxWqzFileIO& io, const QxModelFigure& figure,
                      const QxNativeWriteContext& context) {
    const auto& point = static_cast<const QxPointFigure&>(figure);
    // The last argument is true for the surface-like figures and false for camera paths and part
    // figures, in step with the boolean in their basicKinds rows.
    writeFigureCommonChunks(io, figure, context, true);
    // The position is a typed value straight in the record, without a chunk.
    writeRecordPoint(io, point.getPoint());
    writeRecordFields(io, rowsOf(pointFields), PointValues{point.getPoint(), point.getRadius()});
}

// Reads the body by hand instead of through readRecordBody, since a bare typed point may stand
// between the chunks. Two bytes are read first and decide which of the two follows. A record
// without a position yields a point at the default position, and a repeated position replaces the
// earlier one.
std::unique_ptr<QxModelFigure> readPointRecord(QxWqzFileIO& io, QxFigureRecordCommon& common) {
    PointValues values;
    while (io.bytesLeftInChunk() > 0) {
        // One leftover byte cannot hold a type or a tag, so it counts as damage instead of as the
        // end of the record.
        if (io.bytesLeftInChunk() < 2)
            QxWqzFileIO::throwDamaged();
        std::uint16_t tag = 0;
        if (!io.readInt16(tag))
            QxWqzFileIO::throwDamaged();
        // Type marks and chunk tags share these two bytes, so no chunk tag used in a point record
        // may equal wqzTypePoint.
        if (tag == wqzTypePoint) {
            float xyz[3];
            // The type mark is already consumed, so just the three floats remain; readRecordPoint
            // would look for the mark again.
            readRecordFloats3(io, xyz);
            values.position = Qx3DPoint(xyz[0], xyz[1], xyz[2]);
            continue;
        }
        // Completes the header whose first two bytes were read as the tag. The length is checked
        // against the enclosing chunk by hand because readChunkHeader was not used.
        QxChunkHeader header{tag, 0};
        if (!io.readUInt32(header.length))
            QxWqzFileIO::throwDamaged();
        io.requireInChunk(header.length);
        // The common chunks get the first chance, then the point's own table. The short circuit
        // matters: once the first call has consumed the chunk, the second must not run on it.
        if (common.readCommonChunk(io, header) ||
            readRecordField(io, header, rowsOf(pointFields), values))
            continue;
        // Unknown tags are passed over, so a record with additional chunks still loads.
        io.skipChunk(header);
    }
    auto figure = std::make_unique<QxPointFigure>(values.position, nullptr);
    figure->setRadius(values.radius);
    return figure;
}

// ---- Line segment ----

struct SegmentValues {
    Qx3DPoint start;
    Qx3DPoint end;
    float radius = 0.0f;
};

constexpr QxRecordField<SegmentValues> segmentFields[] = {
    {tagSegmentStart, nullptr,
     [](QxWqzFileIO& io, const SegmentValues& v) { writeRecordPoint(io, v.start); },
     [](QxWqzFileIO& io, SegmentValues& v) { v.start = readRecordPoint(io); }},
    {tagSegmentEnd, nullptr,
     [](QxWqzFileIO& io, const SegmentValues& v) { writeRecordPoint(io, v.end); },
     [](QxWqzFileIO& io, SegmentValues& v) { v.end = readRecordPoint(io); }},
    {tagSegmentRadius, nullptr,
     [](QxWqzFileIO& io, const SegmentValues& v) { io.writeFloat(v.radius); },
     [](QxWqzFileIO& io, SegmentValues& v) { v.radius = readRecordFloat(io); }},
};

void writeSegmentRecord(QxWqzFileIO& io, const QxModelFigure& figure,
                        const QxNativeWriteContext& context) {
    const auto& segment = static_cast<const QxLineSegmentFigure&>(figure);
    writeFigureCommonChunks(io, figure, context, true);
    writeRecordFields(io, rowsOf(segmentFields),
                      SegmentValues{segment.getSegment().getStart(), segment.getSegment().getEnd(),
                                    segment.getRadius()});
}

std::unique_ptr<QxModelFigure> readSegmentRecord(QxWqzFileIO& io, QxFigureRecordCommon& common) {
    SegmentValues values;
    // Fields whose chunks are absent keep the defaults of SegmentValues, so a record without a
    // radius loads with 0.
    readRecordBody(io, common, rowsOf(segmentFields), values);
    auto figure =
        std::make_unique<QxLineSegmentFigure>(Qx3DSegment(values.start, values.end), nullptr);
    figure->setRadius(values.radius);
    return figure;
}

// ---- Triangle ----

struct TriangleValues {
    Qx3DPoint vertices[3];
    // Not stored as a value: the mapping chunk is written when this is true, and its mere presence
    // sets it on reading.
    bool hasMapping = false;
    std::int32_t textureReference = 0;
    float u[3] = {0.0f, 0.0f, 0.0f};
    float v[3] = {0.0f, 0.0f, 0.0f};
};

// The vertex index is a template argument so that the lambdas can use it without capturing
// anything, which keeps the rows plain constants.
template <int I> constexpr QxRecordField<TriangleValues> triangleVertexField(std::uint16_t tag) {
    return {tag, nullptr,
            [](QxWqzFileIO& io, const TriangleValues& t) { writeRecordPoint(io, t.vertices[I]); },
            [](QxWqzFileIO& io, TriangleValues& t) { t.vertices[I] = readRecordPoint(io); }};
}

constexpr QxRecordField<TriangleValues> triangleFields[] = {
    triangleVertexField<0>(tagTriangleVertex1),
    triangleVertexField<1>(tagTriangleVertex2),
    triangleVertexField<2>(tagTriangleVertex3),
    {tagTriangleMapping, [](const TriangleValues& t) { return t.hasMapping; },
     [](QxWqzFileIO& io, const TriangleValues& t) {
         // The payload is the texture number followed by the pairs u0 v0, u1 v1, u2 v2; the reader
         // below depends on this interleaving.
         io.writeInt32(t.textureReference);
         for (int k = 0; k < 3; ++k)
             io.writeFloat2(t.u[k], t.v[k]);
     },
     [](QxWqzFileIO& io, TriangleValues& t) {
         t.hasMapping = true;
         t.textureReference = readRecordInt32(io);
         for (int k = 0; k < 3; ++k) {
             float uv[2];
             if (!io.readFloat2(uv))
                 QxWqzFileIO::throwDamaged();
             t.u[k] = uv[0];
             t.v[k] = uv[1];
         }
     }},
};

void writeTriangleRecord(QxWqzFileIO& io, const QxModelFigure& figure,
                         const QxNativeWriteContext& context) {
    const auto& triangle = static_cast<const QxTriangleFigure&>(figure);
    TriangleValues values;
    values.vertices[0] = triangle.getTriangle().getVertex0();
    values.vertices[1] = triangle.getTriangle().getVertex1();
    values.vertices[2] = triangle.getTriangle().getVertex2();
    if (const QxTriangleTexCoords* mapping = triangle.getStoredTextureMapping()) {
        values.hasMapping = true;
        // A texture pointer means nothing in a file, so the context turns it into a number, which
        // readTriangleRecord resolves again through textureForReference.
        values.textureReference = context.textureNumber(mapping->texture);
        for (int k = 0; k < 3; ++k) {
            values.u[k] = mapping->u[k];
            values.v[k] = mapping->v[k];
        }
    }
    writeFigureCommonChunks(io, figure, context, true);
    writeRecordFields(io, rowsOf(triangleFields), values);
}

std::unique_ptr<QxModelFigure> readTriangleRecord(QxWqzFileIO& io, QxFigureRecordCommon& common) {
    TriangleValues values;
    readRecordBody(io, common, rowsOf(triangleFields), values);
    // Stays null when the record had no mapping chunk, and setTextureMapping then receives that
    // null. Otherwise ownership of the new mapping moves to the figure.
    std::unique_ptr<QxTriangleTexCoords> mapping;
    if (values.hasMapping) {
        mapping = std::make_unique<QxTriangleTexCoords>();
        mapping->texture = common.batch.textureForReference(values.textureReference);
        for (int k = 0; k < 3; ++k) {
            mapping->u[k] = values.u[k];
            mapping->v[k] = values.v[k];
        }
    }
    auto figure = std::make_unique<QxTriangleFigure>(
        Qx3DTriangle(values.vertices[0], values.vertices[1], values.vertices[2]), nullptr);
    figure->setTextureMapping(std::move(mapping));
    return figure;
}

// ---- Polyline ----

struct PolylineValues {
    std::vector<Qx3DSegment> segments;
    bool drawVertices = false;
    float radius = 0.0f;
};

constexpr QxRecordField<PolylineValues> polylineFields[] = {
    {tagPolylineSegments, nullptr,
     [](QxWqzFileIO& io, const PolylineValues& p) {
         // The count goes first, then one chunk per segment with its start and end nested inside,
         // in the order the reader expects.
         io.writeInt32(static_cast<std::int32_t>(p.segments.size()));
         for (const Qx3DSegment& s : p.segments) {
             io.beginChunk(tagPolylineSegment);
             writeChunkPoint(io, tagPolylineStart, s.getStart());
             writeChunkPoint(io, tagPolylineEnd, s.getEnd());
             io.endChunk();
         }
     },
     [](QxWqzFileIO& io, PolylineValues& p) {
         const std::size_t n = readListCount(io, polylineSegmentBytes);
         // Should the chunk occur twice in a record, the later list replaces the earlier one
         // instead of adding to it.
         p.segments.clear();
         p.segments.reserve(n);
         for (std::size_t i = 0; i < n; ++i) {
             enterNextChunk(io);
             // Both points are read in statements of their own because C++ leaves the evaluation
             // order of function arguments open; reading them inside the emplace_back call could
             // swap start and end.
             const Qx3DPoint start = readNestedPoint(io);
             const Qx3DPoint end = readNestedPoint(io);
             io.leaveChunk();
             p.segments.emplace_back(start, end);
         }
     }},
    {tagPolylineDrawVertices, nullptr,
     [](QxWqzFileIO& io, const PolylineValues& p) { io.writeBool(p.drawVertices); },
     [](QxWqzFileIO& io, PolylineValues& p) { p.drawVertices = readRecordBool(io); }},
    {tagPolylineRadius, nullptr,
     [](QxWqzFileIO& io, const PolylineValues& p) { io.writeFloat(p.radius); },
     [](QxWqzFileIO& io, PolylineValues& p) { p.radius = readRecordFloat(io); }},
};

// The condition in the polyline's basicKinds row. writePolylineRecord dereferences the point list
// without a test, so it must not be called for a figure that fails here.
bool isPolylineWritten(const QxModelFigure& figure) {
    const QxPointList* points = static_cast<const QxPolylineFigure&>(figure).getPointList();
    return points != nullptr && points->getSegmentCount() > 0;
}

void writePolylineRecord(QxWqzFileIO& io, const QxModelFigure& figure,
                         const QxNativeWriteContext& context) {
    const auto& polyline = static_cast<const QxPolylineFigure&>(figure);
    PolylineValues values;
    const QxPointList& points = *polyline.getPointList();
    // Copies the segments out of the point list, so the table row works on plain values and needs
    // no access to the figure.
    values.segments.reserve(static_cast<std::size_t>(points.getSegmentCount()));
    for (int i = 0; i < points.getSegmentCount(); ++i)
        values.segments.push_back(points.getSegment(i).segment);
    values.drawVertices = polyline.getDrawVertices();
    values.radius = polyline.getRadius();
    writeFigureCommonChunks(io, figure, context, true);
    writeRecordFields(io, rowsOf(polylineFields), values);
}

std::unique_ptr<QxModelFigure> readPolylineRecord(QxWqzFileIO& io, QxFigureRecordCommon& common) {
    PolylineValues values;
    // A record without this chunk takes the setting of a freshly made figure, not the false of
    // PolylineValues.
    values.drawVertices = QxPolylineFigure().getDrawVertices();
    readRecordBody(io, common, rowsOf(polylineFields), values);
    auto shape = std::make_unique<QxPointListShape>();
    for (const Qx3DSegment& s : values.segments)
        shape->addSegment(s, nullptr);
    // Segments that all collapsed leave nothing to show: no figure.
    if (shape->getSegmentCount() == 0)
        return nullptr;
    // The figure is made before the shape is released, so that if this allocation throws, the
    // unique_ptr still frees the shape.
    auto figure = std::make_unique<QxPolylineFigure>();
    figure->setShape(shape.release());
    figure->setDrawVertices(values.drawVertices);
    figure->setRadius(values.radius);
    return figure;
}

// ---- Arc ----

struct ArcValues {
    Qx3DPoint centre;
    Qx3DPoint normal;
    Qx3DPoint start;
    float angle = 0.0f;
    float radius = 0.0f;
};

// The member pointer is a template argument for the same reason as the vertex index above. The
// normal and start vector are also stored as typed points, not as typed vectors like those of the
// camera path.
template <Qx3DPoint ArcValues::*Field>
constexpr QxRecordField<ArcValues> arcPointField(std::uint16_t tag) {
    return {tag, nullptr,
            [](QxWqzFileIO& io, const ArcValues& a) { writeRecordPoint(io, a.*Field); },
            [](QxWqzFileIO& io, ArcValues& a) { a.*Field = readRecordPoint(io); }};
}

constexpr QxRecordField<ArcValues> arcFields[] = {
    arcPointField<&ArcValues::centre>(tagArcCentre),
    arcPointField<&ArcValues::normal>(tagArcNormal),
    arcPointField<&ArcValues::start>(tagArcStart),
    {tagArcAngle, nullptr, [](QxWqzFileIO& io, const ArcValues& a) { io.writeFloat(a.angle); },
     [](QxWqzFileIO& io, ArcValues& a) { a.angle = readRecordFloat(io); }},
    {tagArcRadius, nullptr, [](QxWqzFileIO& io, const ArcValues& a) { io.writeFloat(a.radius); },
     [](QxWqzFileIO& io, ArcValues& a) { a.radius = readRecordFloat(io); }},
};

void writeArcRecord(QxWqzFileIO& io, const QxModelFigure& figure,
                    const QxNativeWriteContext& context) {
    const auto& arcFigure = static_cast<const QxArcFigure&>(figure);
    ArcValues values;
    // A figure without an arc is still written, with zero points and a zero angle. The radius is
    // set outside this block because it belongs to the figure and not to the arc.
    if (const QxArc* arc = arcFigure.getArc()) {
        values.centre = arc->getCentre();
        values.normal = arc->getNormal();
        values.start = arc->getStartVector();
        values.angle = static_cast<float>(arc->getAngle());
    }
    values.radius = arcFigure.renderRadius;
    writeFigureCommonChunks(io, figure, context, true);
    writeRecordFields(io, rowsOf(arcFields), values);
}

std::unique_ptr<QxModelFigure> readArcRecord(QxWqzFileIO& io, QxFigureRecordCommon& common) {
    ArcValues values;
    readRecordBody(io, common, rowsOf(arcFields), values);
    // The arc starts with angle 0.0 and gets the stored one through setAngle; both steps come
    // before the figure takes it over.
    auto arc = std::make_unique<QxArc>(values.centre, values.normal, values.start, 0.0);
    arc->setAngle(values.angle);
    auto figure = std::make_unique<QxArcFigure>();
    figure->setShape(arc.release());
    figure->renderRadius = values.radius;
    return figure;
}

// ---- Camera path ----

struct CameraPathValues {
    std::u16string name;
    // The three lists run in parallel: entry i of each describes station i, and the writer indexes
    // all three by the number of vertices.
    std::vector<Qx3DPoint> vertices;
    // Vectors from the vertex, as stored.
    std::vector<Qx3DPoint> directions;
    std::vector<Qx3DPoint> uppers;
};

constexpr QxRecordField<CameraPathValues> cameraPathFields[] = {
    {tagCameraPathName, nullptr,
     [](QxWqzFileIO& io, const CameraPathValues& c) { io.writeString(c.name); },
     [](QxWqzFileIO& io, CameraPathValues& c) { c.name = readRecordText(io); }},
    {tagCameraPathVertices, nullptr,
     [](QxWqzFileIO& io, const CameraPathValues& c) {
         io.writeInt32(static_cast<std::int32_t>(c.vertices.size()));
         for (std::size_t i = 0; i < c.vertices.size(); ++i) {
             io.beginChunk(tagCameraPathVertex);
             writeChunkPoint(io, tagCameraPathPosition, c.vertices[i]);
             // The two vectors follow the position in this order, and the reader tells them apart
             // by nothing else.
             writeChunkVector(io, tagCameraPathDirection, c.directions[i]);
             writeChunkVector(io, tagCameraPathUpper, c.uppers[i]);
             io.endChunk();
         }
     },
     [](QxWqzFileIO& io, CameraPathValues& c) {
         const std::size_t n = readListCount(io, cameraPathStationBytes);
         // The three lists are emptied together so that they keep equal lengths even if the chunk
         // is repeated.
         c.vertices.clear();
         c.directions.clear();
         c.uppers.clear();
         c.vertices.reserve(n);
         c.directions.reserve(n);
         c.uppers.reserve(n);
         for (std::size_t i = 0; i < n; ++i) {
             enterNextChunk(io);
             c.vertices.push_back(readNestedPoint(io));
             c.directions.push_back(readNestedVector(io));
             c.uppers.push_back(readNestedVector(io));
             io.leaveChunk();
         }
     }},
};

// The condition in the camera path's basicKinds row. It guards the unchecked dereference of
// getPath in writeCameraPathRecord and keeps out paths without stations, for which the reader
// would return no figure.
bool isCameraPathWritten(const QxModelFigure& figure) {
    const QxCameraPath* path = static_cast<const QxCameraPathFigure&>(figure).getPath();
    return path != nullptr && path->getVertexCount() > 0;
}

void writeCameraPathRecord(QxWqzFileIO& io, const QxModelFigure& figure,
                           const QxNativeWriteContext& context) {
    const auto& pathFigure = static_cast<const QxCameraPathFigure&>(figure);
    const QxCameraPath& path = *pathFigure.getPath();
    CameraPathValues values;
    values.name = pathFigure.getName();
    values.vertices = path.getVertices();
    for (std::size_t i = 0; i < values.vertices.size(); ++i) {
        // The path keeps absolute points while the file keeps offsets from the vertex. With a
        // vertex at (1, 2, 3) and a direction point at (1, 2, 8), the stored vector is (0, 0, 5).
        // Both point lists must be at least as long as the vertex list.
        values.directions.push_back(path.getDirectionPoints()[i] - values.vertices[i]);
        values.uppers.push_back(path.getUpperPoints()[i] - values.vertices[i]);
    }
    writeFigureCommonChunks(io, figure, context, false);
    writeRecordFields(io, rowsOf(cameraPathFields), values);
}

std::unique_ptr<QxModelFigure> readCameraPathRecord(QxWqzFileIO& io, QxFigureRecordCommon& common) {
    CameraPathValues values;
    readRecordBody(io, common, rowsOf(cameraPathFields), values);
    // A path without stations is never written and has nothing to follow.
    if (values.vertices.empty())
        return nullptr;
    std::vector<Qx3DPoint> directionPoints;
    std::vector<Qx3DPoint> upperPoints;
    directionPoints.reserve(values.vertices.size());
    upperPoints.reserve(values.vertices.size());
    for (std::size_t i = 0; i < values.vertices.size(); ++i) {
        // Undoes the subtraction of the writer: vertex (1, 2, 3) plus vector (0, 0, 5) gives the
        // direction point (1, 2, 8) again.
        directionPoints.push_back(values.vertices[i] + values.directions[i]);
        upperPoints.push_back(values.vertices[i] + values.uppers[i]);
    }
    auto figure = std::make_unique<QxCameraPathFigure>();
    figure->setShape(new QxCameraPath(values.vertices, directionPoints, upperPoints));
    // An empty or absent name is replaced by a default label, so an unnamed path does not come
    // back from a file with an empty name.
    figure->setName(values.name.empty() ? std::u16string(u"カメラ経路") : values.name);
    return figure;
}

// ---- Part figure ----

struct PartFigureValues {
    // Counts from 1 in the order of the file's parts; 0 means no part.
    std::int32_t partReference = 0;
    std::int32_t drawType = 0;
    float origin[3] = {0.0f, 0.0f, 0.0f};
    float angles[3] = {0.0f, 0.0f, 0.0f};
    // Defaults to 1 and not 0, so a record without this chunk places the part at its own size
    // instead of shrinking it to nothing.
    float expansion[3] = {1.0f, 1.0f, 1.0f};
};

// Origin, angles and expansion are stored as three bare floats without a type mark, unlike the
// typed points of the other figures.
template <float (PartFigureValues::*Field)[3]>
constexpr QxRecordField<PartFigureValues> partFloatsField(std::uint16_t tag) {
    return {tag, nullptr,
            [](QxWqzFileIO& io, const PartFigureValues& p) { writeRecordFloats3(io, p.*Field); },
            [](QxWqzFileIO& io, PartFigureValues& p) { readRecordFloats3(io, p.*Field); }};
}

constexpr QxRecordField<PartFigureValues> partFigureFields[] = {
    {tagPartReference, nullptr,
     [](QxWqzFileIO& io, const PartFigureValues& p) { io.writeInt32(p.partReference); },
     [](QxWqzFileIO& io, PartFigureValues& p) { p.partReference = readRecordInt32(io); }},
    {tagPartDrawType, nullptr,
     [](QxWqzFileIO& io, const PartFigureValues& p) { io.writeInt32(p.drawType); },
     [](QxWqzFileIO& io, PartFigureValues& p) { p.drawType = readRecordInt32(io); }},
    partFloatsField<&PartFigureValues::origin>(tagPartOrigin),
    partFloatsField<&PartFigureValues::angles>(tagPartAngles),
    partFloatsField<&PartFigureValues::expansion>(tagPartExpansion),
};

void toFloats(const Qx3DPoint& p, float out[3]) {
    out[0] = static_cast<float>(p.x);
    out[1] = static_cast<float>(p.y);
    out[2] = static_cast<float>(p.z);
}

void writePartFigureRecord(QxWqzFileIO& io, const QxModelFigure& figure,
                           const QxNativeWriteContext& context) {
    const auto& partFigure = static_cast<const QxPartFigure&>(figure);
    PartFigureValues values;
    // boxOnly goes to the file as an integer and comes back unchanged in readPartFigureRecord.
    values.drawType = partFigure.boxOnly;
    // Without a reference the record is still written, with part number 0, zero origin and angles,
    // and expansion 1.
    if (const QxPartReference* reference = partFigure.getReference()) {
        values.partReference = context.partNumber(reference->getPart());
        toFloats(reference->getOrigin(), values.origin);
        toFloats(reference->getAngles(), values.angles);
        toFloats(reference->getExpansion(), values.expansion);
    }
    writeFigureCommonChunks(io, figure, context, false);
    writeRecordFields(io, rowsOf(partFigureFields), values);
}

std::unique_ptr<QxModelFigure> readPartFigureRecord(QxWqzFileIO& io, QxFigureRecordCommon& common) {
    PartFigureValues values;
    readRecordBody(io, common, rowsOf(partFigureFields), values);
    // A reference that names none of this file's parts gives a figure without one.
    const auto& parts = common.batch.parts;
    QxPart* part = nullptr;
    // With three parts, the numbers 1 to 3 select entries 0 to 2, while 0, -1 and 4 leave the part
    // null. Testing for at least 1 first keeps negative numbers away from the unsigned cast. The
    // pointer is borrowed; the batch's list goes on owning the part.
    if (values.partReference >= 1 && static_cast<std::size_t>(values.partReference) <= parts.size())
        part = parts[static_cast<std::size_t>(values.partReference) - 1].get();
    auto reference = std::make_unique<QxPartReference>(part);
    reference->setPlacement(values.origin[0], values.origin[1], values.origin[2], values.angles[0],
                            values.angles[1], values.angles[2], values.expansion[0],
                            values.expansion[1], values.expansion[2]);
    // The figure takes the reference once it is made: running out here frees it.
    auto figure = std::make_unique<QxPartFigure>(reference.get());
    reference.release();
    figure->boxOnly = values.drawType;
    // Parts may place parts stored after them: the parts reader refers these
    // figures again once the whole chunk is read.
    common.batch.partFigureNumbers.emplace_back(figure.get(), values.partReference);
    // Handing the unique_ptr to the caller does not move the figure itself, so the raw pointer
    // just noted in the batch stays valid for as long as the caller keeps the figure alive.
    return figure;
}

// A row ties a figure kind to its record tag, a surface flag matching the one its writer here
// passes on, an optional condition for writing, and the writer and reader. The two rows with a
// condition are those whose writers rely on a shape being there. Record tags are part of the file
// format, like the field tags above.
constexpr QxFigureRecordKind basicKinds[] = {
    {kFigurePoint, 0x5110, true, nullptr, writePointRecord, readPointRecord},
    {kFigureLineSegment, 0x5118, true, nullptr, writeSegmentRecord, readSegmentRecord},
    {kFigureTriangle, 0x5120, true, nullptr, writeTriangleRecord, readTriangleRecord},
    {kFigurePolyline, 0x5128, true, isPolylineWritten, writePolylineRecord, readPolylineRecord},
    {kFigureArc, 0x5138, true, nullptr, writeArcRecord, readArcRecord},
    {kFigureText, 0x513B, true, nullptr, writeTextRecord, readTextRecord},
    {kFigureLight, 0x5190, false, nullptr, writeLightRecord, readLightRecord},
    {kFigureCameraPath, 0x51A0, false, isCameraPathWritten, writeCameraPathRecord,
     readCameraPathRecord},
    {kFigureHeightField, 0x51B0, true, nullptr, writeHeightFieldRecord, readHeightFieldRecord},
    {kFigurePart, 0x51B8, false, nullptr, writePartFigureRecord, readPartFigureRecord},
};

} // namespace

// The span points into a constant table with static storage, so callers may keep it for the life
// of the program.
std::span<const QxFigureRecordKind> basicFigureRecordKinds() {
    return basicKinds;
}
