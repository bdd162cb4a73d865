// The height-map record: shading, draw type, the grid of heights, cell
// sizes, placement and the texture mappings of the seven kinds.

#include "document/QxBasicRecordFunctions.h"
#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"

#include <array>
#include <cstring>
#include <optional>

namespace {

// The grid, size, origin, angles, smooth, draw type and mappings tags name chunks of the
// height-map record itself. The tags from tagFirstMapping on are used only inside the mappings
// chunk, one per texture kind.
enum : std::uint16_t {
    tagGrid = 0x6500,
    tagSize = 0x6510,
    tagOrigin = 0x6518,
    tagAngles = 0x6520,
    tagSmooth = 0x6528,
    tagDrawType = 0x6530,
    tagMappings = 0x6540,
    // Kind k's mapping is 0x6541 + k.
    tagFirstMapping = 0x6541,
};

// The four values are the u offset, v offset, u size and v size, in the order both the writer and
// the reader use.
struct MappingValues {
    std::int32_t textureReference = 0;
    float values[4] = {0.0f, 0.0f, 1.0f, 1.0f};
};

// Flat copy of a height-map figure that stands between the figure and the record fields. Writing
// fills it from the figure, reading fills it from the chunks, and a value that no reader sets
// keeps the default given here.
struct HeightFieldValues {
    bool smooth = true;
    std::int32_t drawType = 0;
    QxHeightRows rows;
    float width = 1.0f;
    float height = 1.0f;
    float origin[3] = {0.0f, 0.0f, 0.0f};
    float angles[3] = {0.0f, 0.0f, 0.0f};
    // Indexed by texture kind; an empty slot means the figure has no mapping of that kind.
    std::array<std::optional<MappingValues>, heightFieldTextureKinds> mappings;
};

// Stores the column count before the row count, then the samples row by row: two rows of three
// samples give 3, 2 and six floats. The column count comes from the first row alone, so all rows
// must have the same length for the reader to find the sample count it expects.
void writeGrid(QxWqzFileIO& io, const HeightFieldValues& h) {
    const std::size_t columns = h.rows.empty() ? 0 : h.rows.front().size();
    io.writeInt32(static_cast<std::int32_t>(columns));
    io.writeInt32(static_cast<std::int32_t>(h.rows.size()));
    for (const std::vector<float>& row : h.rows)
        for (float v : row)
            io.writeFloat(v);
}

void readGrid(QxWqzFileIO& io, HeightFieldValues& h) {
    const std::int32_t columns = readRecordInt32(io);
    const std::int32_t rows = readRecordInt32(io);
    if (columns < 0 || rows < 0)
        QxWqzFileIO::throwDamaged();
    // Checks the claimed grid against the chunk before any memory is reserved for it; 3 columns by
    // 2 rows need 24 bytes. The product is formed in 64 bits, where even two maximal int32 counts
    // times 4 still fit.
    io.requireInChunk(static_cast<std::uint64_t>(columns) * static_cast<std::uint64_t>(rows) * 4);
    h.rows.clear();
    // A grid without samples reserves nothing, however many empty rows it claims.
    if (columns == 0 || rows == 0)
        return;
    // One row's raw bytes, reused for each row, so the samples are read with one call per row
    // instead of one per float.
    std::vector<unsigned char> bytes(static_cast<std::size_t>(columns) * 4);
    h.rows.reserve(static_cast<std::size_t>(rows));
    for (std::int32_t r = 0; r < rows; ++r) {
        if (!io.readBytes(bytes.data(), bytes.size()))
            QxWqzFileIO::throwDamaged();
        std::vector<float>& row = h.rows.emplace_back(static_cast<std::size_t>(columns));
        for (std::size_t c = 0; c < row.size(); ++c) {
            const unsigned char* p = bytes.data() + 4 * c;
            // Assembles the sample from little-endian bytes whatever the host's byte order: 00 00
            // 80 3F becomes 0x3F800000, which is 1.0f. The top byte is widened to unsigned before
            // its shift, because shifting it as an int could reach the sign bit.
            const std::uint32_t bits =
                p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
            std::memcpy(&row[c], &bits, 4);
        }
    }
}

// Nests one chunk per mapping that is set, and the tag carries the kind: kind 2 is written as
// 0x6543. Unset kinds leave no trace, so the reader must take the kind from the tag and not from
// the position.
void writeMappings(QxWqzFileIO& io, const HeightFieldValues& h) {
    for (std::size_t k = 0; k < h.mappings.size(); ++k) {
        if (!h.mappings[k])
            continue;
        io.beginChunk(static_cast<std::uint16_t>(tagFirstMapping + k));
        io.writeInt32(h.mappings[k]->textureReference);
        for (float v : h.mappings[k]->values)
            io.writeFloat(v);
        io.endChunk();
    }
}

void readMappings(QxWqzFileIO& io, HeightFieldValues& h) {
    QxChunkHeader header;
    while (io.readChunkHeader(header)) {
        // A tag outside the range of known kinds is skipped whole, so the loop continues at the
        // next header.
        if (header.tag < tagFirstMapping || header.tag >= tagFirstMapping + h.mappings.size()) {
            io.skipChunk(header);
            continue;
        }
        io.enterChunk(header);
        MappingValues mapping;
        mapping.textureReference = readRecordInt32(io);
        for (float& v : mapping.values)
            v = readRecordFloat(io);
        // The tag gives the slot, so order does not matter, and a repeated kind replaces the
        // earlier one.
        h.mappings[header.tag - tagFirstMapping] = mapping;
        io.leaveChunk();
    }
}

// Each row pairs a tag with its writer and reader, and both directions use this one table. A
// change to the values a writer emits therefore has to be matched in the reader beside it. Only
// the mappings row supplies a test in the second place, which is true once any kind has a mapping.
constexpr QxRecordField<HeightFieldValues> heightFieldFields[] = {
    {tagSmooth, nullptr,
     [](QxWqzFileIO& io, const HeightFieldValues& h) { io.writeBool(h.smooth); },
     [](QxWqzFileIO& io, HeightFieldValues& h) { h.smooth = readRecordBool(io); }},
    {tagDrawType, nullptr,
     [](QxWqzFileIO& io, const HeightFieldValues& h) { io.writeInt32(h.drawType); },
     [](QxWqzFileIO& io, HeightFieldValues& h) { h.drawType = readRecordInt32(io); }},
    {tagGrid, nullptr, writeGrid, readGrid},
    {tagSize, nullptr,
     [](QxWqzFileIO& io, const HeightFieldValues& h) {
         io.writeFloat(h.width);
         io.writeFloat(h.height);
     },
     [](QxWqzFileIO& io, HeightFieldValues& h) {
         const float width = readRecordFloat(io);
         const float height = readRecordFloat(io);
         // A negative size is damage, but zero is tolerated: a stored 0 by 5 changes neither
         // value, so both stay at 1.0.
         if (width < 0.0f || height < 0.0f)
             QxWqzFileIO::throwDamaged();
         // Only a size of two positive values replaces the default.
         if (width > 0.0f && height > 0.0f) {
             h.width = width;
             h.height = height;
         }
     }},
    {tagOrigin, nullptr,
     [](QxWqzFileIO& io, const HeightFieldValues& h) { writeRecordFloats3(io, h.origin); },
     [](QxWqzFileIO& io, HeightFieldValues& h) { readRecordFloats3(io, h.origin); }},
    {tagAngles, nullptr,
     [](QxWqzFileIO& io, const HeightFieldValues& h) { writeRecordFloats3(io, h.angles); },
     [](QxWqzFileIO& io, HeightFieldValues& h) { readRecordFloats3(io, h.angles); }},
    {tagMappings,
     [](const HeightFieldValues& h) {
         for (const auto& m : h.mappings)
             if (m)
                 return true;
         return false;
     },
     writeMappings, readMappings},
};

constexpr std::span<const QxRecordField<HeightFieldValues>> heightFieldRows(heightFieldFields);

} // namespace

// The figure must be a QxHeightFieldFigure, since the cast is unchecked. Its state is first
// gathered into HeightFieldValues, then the common chunks are written ahead of the height map's
// own fields.
void writeHeightFieldRecord(QxWqzFileIO& io, const QxModelFigure& figure,
                            const QxNativeWriteContext& context) {
    const auto& heightFigure = static_cast<const QxHeightFieldFigure&>(figure);
    HeightFieldValues values;
    values.smooth = heightFigure.smooth;
    values.drawType = heightFigure.drawType;
    // A figure without a height field keeps the defaults, which gives a grid of 0 by 0 and a cell
    // size of 1 by 1.
    if (const QxHeightField* field = heightFigure.getHeightField()) {
        values.rows = field->rows;
        values.width = field->cellSizeX;
        values.height = field->cellSizeY;
        values.origin[0] = static_cast<float>(field->origin.x);
        values.origin[1] = static_cast<float>(field->origin.y);
        values.origin[2] = static_cast<float>(field->origin.z);
        for (int i = 0; i < 3; ++i)
            values.angles[i] = static_cast<float>(field->angles[i]);
    }
    for (int k = 0; k < heightFieldTextureKinds; ++k) {
        if (const QxHeightFieldTextureMapping* m = heightFigure.getMapping(k)) {
            // The texture itself is not stored here, only the number the context gives it; the
            // reader turns that number back into a texture through the batch.
            values.mappings[static_cast<std::size_t>(k)] = MappingValues{
                context.textureNumber(m->texture), {m->uOffset, m->vOffset, m->uSize, m->vSize}};
        }
    }
    writeFigureCommonChunks(io, figure, context, true);
    writeRecordFields(io, heightFieldRows, values);
}

// Reads all chunks into HeightFieldValues before building anything, so the order of the chunks in
// the record does not affect how the figure is put together. The figure gets a height field even
// when the grid was empty.
std::unique_ptr<QxModelFigure> readHeightFieldRecord(QxWqzFileIO& io,
                                                     QxFigureRecordCommon& common) {
    HeightFieldValues values;
    readRecordBody(io, common, heightFieldRows, values);
    auto field = std::make_unique<QxHeightField>();
    field->origin = Qx3DPoint(values.origin[0], values.origin[1], values.origin[2]);
    for (int i = 0; i < 3; ++i)
        field->angles[i] = values.angles[i];
    field->setSize(values.width, values.height);
    field->setData(std::move(values.rows));
    // Called after origin, angles, size and data are all in place, since the origin and angles
    // above are assigned directly to the members.
    field->updateTransform();
    auto figure = std::make_unique<QxHeightFieldFigure>();
    figure->smooth = values.smooth;
    figure->drawType = values.drawType;
    for (std::size_t k = 0; k < values.mappings.size(); ++k) {
        if (!values.mappings[k])
            continue;
        auto mapping = std::make_unique<QxHeightFieldTextureMapping>();
        mapping->texture = common.batch.textureForReference(values.mappings[k]->textureReference);
        mapping->uOffset = values.mappings[k]->values[0];
        mapping->vOffset = values.mappings[k]->values[1];
        mapping->uSize = values.mappings[k]->values[2];
        mapping->vSize = values.mappings[k]->values[3];
        figure->setMapping(static_cast<int>(k), std::move(mapping));
    }
    // The unique_ptr gives up the field here, so every change to it has to come before this line.
    figure->setShape(field.release());
    return figure;
}
