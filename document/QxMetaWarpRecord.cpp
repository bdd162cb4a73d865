#include "document/QxFigureRecords.h"
#include "document/QxMetaballFigureRecords.h"
#include "document/QxWqzFileIO.h"

#include <array>
#include <cmath>

namespace {

// One row per warp parameter, in the order the writer writes them. Each chunk
// holds the three floats directly, without a type code.
struct WarpRow {
    std::uint16_t tag;
    QxMetaWarp::Triple QxMetaWarp::*field;
};

constexpr std::array<WarpRow, 8> warpRows = {{
    {wqzChunkWarpMove, &QxMetaWarp::move},
    {wqzChunkWarpRotation, &QxMetaWarp::rotation},
    {wqzChunkWarpExpand, &QxMetaWarp::expand},
    {wqzChunkWarpShear, &QxMetaWarp::shear},
    {wqzChunkWarpTaper, &QxMetaWarp::taper},
    {wqzChunkWarpTwist, &QxMetaWarp::twist},
    {wqzChunkWarpBend, &QxMetaWarp::bend},
    {wqzChunkWarpWring, &QxMetaWarp::wring},
}};

const WarpRow* findWarpRow(std::uint16_t tag) {
    for (const WarpRow& row : warpRows)
        if (row.tag == tag)
            return &row;
    return nullptr;
}

} // namespace

void writeMetaWarp(QxWqzFileIO& io, const QxMetaWarp& warp) {
    io.beginChunk(wqzChunkWarp);
    for (const WarpRow& row : warpRows) {
        io.beginChunk(row.tag);
        for (float v : warp.*row.field)
            io.writeFloat(v);
        io.endChunk();
    }
    io.endChunk();
}

std::unique_ptr<QxMetaWarp> readMetaWarp(QxWqzFileIO& io, const QxChunkHeader& header) {
    auto warp = std::make_unique<QxMetaWarp>();
    io.enterChunk(header);
    QxChunkHeader sub;
    while (io.readChunkHeader(sub)) {
        io.enterChunk(sub);
        if (const WarpRow* row = findWarpRow(sub.tag)) {
            QxMetaWarp::Triple values{};
            for (float& v : values) {
                // A NaN or infinity would poison every field value the warp maps.
                if (!io.readFloat(v) || !std::isfinite(v))
                    QxWqzFileIO::throwDamaged();
            }
            (*warp).*row->field = values;
        }
        io.leaveChunk();
    }
    io.leaveChunk();
    warp->rebuild();
    return warp;
}
