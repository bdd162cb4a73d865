/*
 * Saves and loads the records of metaball figures through one generic writer and one generic
 * reader, both steered by a table per kind. Values pass through a plain struct: extract fills it
 * from a figure when writing, build makes a figure from it when reading. The templates at the end
 * turn each table index into a pair of plain functions for the list of record kinds.
 */
#include "document/QxMetaballFigureRecords.h"

#include "document/QxFigureRecords.h"
#include "document/QxMetaballRecordTables.h"
#include "figures/materials/QxMaterial.h"
#include "metaball/QxMetaCurveElement.h"
#include "metaball/QxMetaCurveFigure.h"
#include "nurbs/QxNurbsCurve.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace {

// The kind must belong to the figure's real class, because the casts below are unchecked.
void writeMetaRecord(QxWqzFileIO& io, const QxModelFigure& figure,
                     const QxNativeWriteContext& context, const QxMetaRecordKindTable& kind) {
    QxMetaRecordValues values;
    kind.extract(figure, values);
    writeFigureCommonChunks(io, figure, context, true);
    writeRecordFields(io, kind.rows, values);
    if (kind.isCurve) {
        const QxMetaCurveElement* element =
            static_cast<const QxMetaCurveFigure&>(figure).getElement();
        writeCurveBlock(io, element != nullptr ? static_cast<const QxNurbsCurve&>(*element)
                                               : QxNurbsCurve());
    } else if (const QxMetaWarp* warp = static_cast<const QxMetaFigure&>(figure).getWarp()) {
        writeMetaWarp(io, *warp);
    }
}

std::unique_ptr<QxModelFigure> readMetaRecord(QxWqzFileIO& io, QxFigureRecordCommon& common,
                                              const QxMetaRecordKindTable& kind) {
    QxMetaRecordValues values;
    std::unique_ptr<QxMetaWarp> warp;
    QxChunkHeader header;
    // Chunks may come in any order, and one that no branch claims is skipped. A second warp chunk
    // replaces the first.
    while (io.readChunkHeader(header)) {
        if (common.readCommonChunk(io, header))
            continue;
        if (readRecordField(io, header, kind.rows, values))
            continue;
        if (kind.isCurve) {
            if (values.curve.readChunk(io, header))
                continue;
        } else if (header.tag == wqzChunkWarp) {
            warp = readMetaWarp(io, header);
            continue;
        }
        io.skipChunk(header);
    }

    // The element takes the material's colour (red in the low byte).
    QxMetaRecordColour colour;
    if (const QxMaterial* material = common.material()) {
        // A diffuse value of 0x336699 gives red 0x99, green 0x66 and blue 0x33.
        const std::uint32_t rgb = material->getDiffuse();
        colour = {static_cast<unsigned char>(rgb & 0xffu),
                  static_cast<unsigned char>((rgb >> 8) & 0xffu),
                  static_cast<unsigned char>((rgb >> 16) & 0xffu)};
    }
    std::unique_ptr<QxMetaFigure> figure;
    try {
        figure = kind.build(values, colour);
    } catch (const std::invalid_argument&) {
        // An element refused its values: that is the file's fault.
        QxWqzFileIO::throwDamaged();
    }
    // The size comes from the complete values, so the warp waits until the loop is done. For a
    // kind without warpSize the warp just read is dropped.
    if (warp != nullptr && kind.warpSize != nullptr) {
        const QxMetaWarp::Triple size = kind.warpSize(values);
        warp->setSize(size[0], size[1], size[2]);
        figure->setWarp(std::move(warp));
    }
    return figure;
}

// The index is a template argument so that the row can hold a plain function pointer, which cannot
// carry a table along.
template <std::size_t I>
void writeKind(QxWqzFileIO& io, const QxModelFigure& figure, const QxNativeWriteContext& context) {
    writeMetaRecord(io, figure, context, metaRecordKindTables()[I]);
}

template <std::size_t I>
std::unique_ptr<QxModelFigure> readKind(QxWqzFileIO& io, QxFigureRecordCommon& common) {
    return readMetaRecord(io, common, metaRecordKindTables()[I]);
}

template <std::size_t I> QxFigureRecordKind makeRow() {
    const QxMetaRecordKindTable& kind = metaRecordKindTables()[I];
    return {kind.typeCode, kind.tag, true, nullptr, &writeKind<I>, &readKind<I>};
}

template <std::size_t... I>
std::array<QxFigureRecordKind, sizeof...(I)> makeRows(std::index_sequence<I...>) {
    return {makeRow<I>()...};
}

} // namespace

std::span<const QxFigureRecordKind> metaballFigureRecordKinds() {
    // Built on the first call and static, so the returned span stays valid. Both nines must agree,
    // and they cover table indexes 0 to 8.
    static const std::array<QxFigureRecordKind, 9> rows = makeRows(std::make_index_sequence<9>());
    return rows;
}
