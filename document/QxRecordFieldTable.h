#pragma once
// Flat tag tables of the figure records: one row per sub-chunk gives its tag,
// when it is written, how its values are written and how they are read, so
// that the writer's order and the reader's tags come from the same place.
// Each record collects its values in a plain struct (`Values`); the figure
// is built from that struct after the record has been read.

#include "document/QxWqzFileIO.h"
#include "geometry/Qx3DPoint.h"

#include <cstdint>
#include <span>
#include <string>

template <class Values> struct QxRecordField {
    std::uint16_t tag;
    // Null: always written.
    bool (*isWritten)(const Values& values);
    void (*write)(QxWqzFileIO& io, const Values& values);
    void (*read)(QxWqzFileIO& io, Values& values);
};

// Every row whose condition holds, as chunk `tag` { values }, in table order.
template <class Values>
void writeRecordFields(QxWqzFileIO& io, std::span<const QxRecordField<Values>> rows,
                       const Values& values) {
    for (const QxRecordField<Values>& row : rows) {
        if (row.isWritten != nullptr && !row.isWritten(values))
            continue;
        io.beginChunk(row.tag);
        row.write(io, values);
        io.endChunk();
    }
}

// The row of the sub-chunk whose header was just read: its values are read
// within the chunk's bounds (values cut short are damage) and what the chunk
// holds beyond them is skipped. False, with nothing read, for a tag the table
// does not have.
template <class Values>
bool readRecordField(QxWqzFileIO& io, const QxChunkHeader& header,
                     std::span<const QxRecordField<Values>> rows, Values& values) {
    for (const QxRecordField<Values>& row : rows) {
        if (row.tag != header.tag)
            continue;
        io.enterChunk(header);
        row.read(io, values);
        io.leaveChunk();
        return true;
    }
    return false;
}

// ---- Values a record cannot do without: the end of the data is damage ----

inline std::int32_t readRecordInt32(QxWqzFileIO& io) {
    std::int32_t v = 0;
    if (!io.readInt32(v))
        QxWqzFileIO::throwDamaged();
    return v;
}

inline float readRecordFloat(QxWqzFileIO& io) {
    float v = 0.0f;
    if (!io.readFloat(v))
        QxWqzFileIO::throwDamaged();
    return v;
}

inline bool readRecordBool(QxWqzFileIO& io) {
    bool v = false;
    if (!io.readBool(v))
        QxWqzFileIO::throwDamaged();
    return v;
}

inline std::uint8_t readRecordByte(QxWqzFileIO& io) {
    std::uint8_t v = 0;
    if (!io.readBytes(&v, 1))
        QxWqzFileIO::throwDamaged();
    return v;
}

// A point value (type 0x0020), widened.
inline Qx3DPoint readRecordPoint(QxWqzFileIO& io) {
    float xyz[3];
    if (!io.readPoint3(xyz))
        QxWqzFileIO::throwDamaged();
    return {xyz[0], xyz[1], xyz[2]};
}

// A direction value (type 0x0030), widened.
inline Qx3DPoint readRecordVector(QxWqzFileIO& io) {
    float xyz[3];
    if (!io.readVector3(xyz))
        QxWqzFileIO::throwDamaged();
    return {xyz[0], xyz[1], xyz[2]};
}

inline std::u16string readRecordText(QxWqzFileIO& io) {
    std::u16string text;
    if (!io.readString(text))
        QxWqzFileIO::throwDamaged();
    return text;
}

// Three bare floats (no type code).
inline void readRecordFloats3(QxWqzFileIO& io, float out[3]) {
    for (int i = 0; i < 3; ++i)
        out[i] = readRecordFloat(io);
}

inline void writeRecordFloats3(QxWqzFileIO& io, const float v[3]) {
    for (int i = 0; i < 3; ++i)
        io.writeFloat(v[i]);
}

inline void writeRecordPoint(QxWqzFileIO& io, const Qx3DPoint& p) {
    io.writePoint3(p.x, p.y, p.z);
}

inline void writeRecordVector(QxWqzFileIO& io, const Qx3DPoint& p) {
    io.writeVector3(p.x, p.y, p.z);
}
