#pragma once
// Writers and readers of the basic figure records that live in files of
// their own; basicFigureRecordKinds() lists them with the others.

#include "document/QxFigureRecords.h"
#include "document/QxRecordFieldTable.h"

void writeLightRecord(QxWqzFileIO& io, const QxModelFigure& figure,
                      const QxNativeWriteContext& context);
std::unique_ptr<QxModelFigure> readLightRecord(QxWqzFileIO& io, QxFigureRecordCommon& common);

void writeTextRecord(QxWqzFileIO& io, const QxModelFigure& figure,
                     const QxNativeWriteContext& context);
std::unique_ptr<QxModelFigure> readTextRecord(QxWqzFileIO& io, QxFigureRecordCommon& common);

void writeHeightFieldRecord(QxWqzFileIO& io, const QxModelFigure& figure,
                            const QxNativeWriteContext& context);
std::unique_ptr<QxModelFigure> readHeightFieldRecord(QxWqzFileIO& io, QxFigureRecordCommon& common);

// The sub-chunks of a record through a field table: common chunks go to
// `common`, the table's tags to `values`, anything else is skipped.
template <class Values>
void readRecordBody(QxWqzFileIO& io, QxFigureRecordCommon& common,
                    std::span<const QxRecordField<Values>> rows, Values& values) {
    QxChunkHeader header;
    while (io.readChunkHeader(header)) {
        if (common.readCommonChunk(io, header) || readRecordField(io, header, rows, values))
            continue;
        io.skipChunk(header);
    }
}
