#pragma once
// Helpers the curve, surface, triangle-mesh and subdivision-surface record
// writers and readers share.

#include "document/QxFigureRecords.h"
#include "document/QxWqzFileIO.h"
#include "geometry/Qx3DPoint.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

class QxTexture;

namespace shape_records {

// Upper bounds of the drawing precisions read from a file (samples per curve
// span; subdivisions per surface span in u and v). The figures allocate their
// drawing points from them.
inline constexpr std::int32_t maximumCurveDrawPrecision = 1000;
inline constexpr std::int32_t maximumSurfaceDrawPrecision = 256;

// Values inside a record chunk: a value cut short is damage.
inline std::int32_t readInt32(QxWqzFileIO& io) {
    std::int32_t v = 0;
    if (!io.readInt32(v))
        QxWqzFileIO::throwDamaged();
    return v;
}
inline float readFloat(QxWqzFileIO& io) {
    float v = 0;
    if (!io.readFloat(v))
        QxWqzFileIO::throwDamaged();
    return v;
}
inline bool readBool(QxWqzFileIO& io) {
    bool v = false;
    if (!io.readBool(v))
        QxWqzFileIO::throwDamaged();
    return v;
}
inline Qx3DPoint readPoint(QxWqzFileIO& io) {
    float xyz[3];
    if (!io.readPoint3(xyz))
        QxWqzFileIO::throwDamaged();
    return {xyz[0], xyz[1], xyz[2]};
}
inline void readFloat2(QxWqzFileIO& io, float& u, float& v) {
    float uv[2];
    if (!io.readFloat2(uv))
        QxWqzFileIO::throwDamaged();
    u = uv[0];
    v = uv[1];
}
inline void readFloat4(QxWqzFileIO& io, float out[4]) {
    if (!io.readFloat4(out))
        QxWqzFileIO::throwDamaged();
}

inline void writePoint(QxWqzFileIO& io, const Qx3DPoint& p) {
    io.writePoint3(p.x, p.y, p.z);
}

// A count read from the file: negative, or more elements of at least
// `minimumElementBytes` each than the chunk has bytes left, is damage
// (checked before anything is reserved).
inline std::size_t requireCount(QxWqzFileIO& io, std::int64_t count,
                                std::uint64_t minimumElementBytes) {
    if (count < 0)
        QxWqzFileIO::throwDamaged();
    io.requireInChunk(static_cast<std::uint64_t>(count) * minimumElementBytes);
    return static_cast<std::size_t>(count);
}

// Every sub-chunk of the current chunk: handle(header) runs with the
// sub-chunk entered, and whatever it leaves unread is skipped.
template <typename Handle> void forEachSubChunk(QxWqzFileIO& io, Handle&& handle) {
    QxChunkHeader header;
    while (io.readChunkHeader(header)) {
        io.enterChunk(header);
        handle(header);
        io.leaveChunk();
    }
}

// The next element chunk of a counted list; its tag is not checked.
template <typename Read> void readElementChunk(QxWqzFileIO& io, Read&& read) {
    QxChunkHeader header;
    if (!io.readChunkHeader(header))
        QxWqzFileIO::throwDamaged();
    io.enterChunk(header);
    read();
    io.leaveChunk();
}

// Subdivision faces name their texture by its address in the coordinates'
// identifier word.
inline QxTexture* textureFromIdentifier(std::uint64_t identifier) {
    QxTexture* t = nullptr;
    static_assert(sizeof(t) <= sizeof(identifier));
    std::memcpy(&t, &identifier, sizeof(t));
    return t;
}
inline std::uint64_t identifierFromTexture(const QxTexture* texture) {
    std::uint64_t identifier = 0;
    std::memcpy(&identifier, &texture, sizeof(texture));
    return identifier;
}

} // namespace shape_records

// The writers and readers of the four records (one file each); the table
// of shapeFigureRecordKinds() refers to them.
void writeNurbsCurveRecord(QxWqzFileIO& io, const QxModelFigure& figure,
                           const QxNativeWriteContext& context);
std::unique_ptr<QxModelFigure> readNurbsCurveRecord(QxWqzFileIO& io, QxFigureRecordCommon& common);
void writeNurbsSurfaceRecord(QxWqzFileIO& io, const QxModelFigure& figure,
                             const QxNativeWriteContext& context);
std::unique_ptr<QxModelFigure> readNurbsSurfaceRecord(QxWqzFileIO& io,
                                                      QxFigureRecordCommon& common);
// A mesh without triangles is not written.
bool isTriangleMeshRecordWritten(const QxModelFigure& figure);
void writeTriangleMeshRecord(QxWqzFileIO& io, const QxModelFigure& figure,
                             const QxNativeWriteContext& context);
std::unique_ptr<QxModelFigure> readTriangleMeshRecord(QxWqzFileIO& io,
                                                      QxFigureRecordCommon& common);
// A subdivision surface without faces is not written.
bool isSDivSurfaceRecordWritten(const QxModelFigure& figure);
void writeSDivSurfaceRecord(QxWqzFileIO& io, const QxModelFigure& figure,
                            const QxNativeWriteContext& context);
std::unique_ptr<QxModelFigure> readSDivSurfaceRecord(QxWqzFileIO& io, QxFigureRecordCommon& common);
