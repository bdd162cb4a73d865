#include "document/QxFigureRecords.h"

#include "document/QxDeferredFigureBuilds.h"
#include "document/QxRecordFieldTable.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/core/QxModelFigure.h"

#include <array>

bool QxFigureRecordCommon::readCommonChunk(QxWqzFileIO& io, const QxChunkHeader& header) {
    switch (header.tag) {
    case wqzChunkMaterialIndex:
        io.enterChunk(header);
        materialReference = readRecordInt32(io);
        io.leaveChunk();
        return true;
    case wqzChunkGroupId:
        io.enterChunk(header);
        groupReference = readRecordInt32(io);
        io.leaveChunk();
        return true;
    case wqzChunkHidden:
        io.enterChunk(header);
        // Visible only for exactly 1; the writer stores 0 for a hidden figure.
        hidden = !readRecordBool(io);
        io.leaveChunk();
        return true;
    case wqzChunkExtraData:
        extraData = io.readExtraData(header);
        return true;
    default:
        return false;
    }
}

QxMaterial* QxFigureRecordCommon::material() const {
    return batch.materialForReference(materialReference.value_or(0));
}

void writeFigureCommonChunks(QxWqzFileIO& io, const QxModelFigure& figure,
                             const QxNativeWriteContext& context, bool withMaterial) {
    if (withMaterial)
        io.writeMaterialIndexChunk(context.materialNumber(figure.getMaterial()));
    // A group the file does not number would read back as no group anyway.
    if (const std::int32_t group = context.groupNumber(figure.getGroup()); group != 0)
        io.writeGroupIdChunk(group);
    if (!figure.isVisible())
        io.writeHiddenChunk();
}

namespace {

const std::array<std::span<const QxFigureRecordKind> (*)(), 3> kindTables = {
    basicFigureRecordKinds, shapeFigureRecordKinds, metaballFigureRecordKinds};

template <class Match> const QxFigureRecordKind* findKind(Match match) {
    for (auto table : kindTables)
        for (const QxFigureRecordKind& kind : table())
            if (match(kind))
                return &kind;
    return nullptr;
}

} // namespace

const QxFigureRecordKind* findFigureRecordKindByType(int typeCode) {
    return findKind([typeCode](const QxFigureRecordKind& k) { return k.typeCode == typeCode; });
}

const QxFigureRecordKind* findFigureRecordKindByTag(std::uint16_t tag) {
    return findKind([tag](const QxFigureRecordKind& k) { return k.tag == tag; });
}

bool isFigureRecordWritten(const QxModelFigure& figure) {
    const QxFigureRecordKind* kind = findFigureRecordKindByType(figure.getType());
    return kind != nullptr && (kind->isWritten == nullptr || kind->isWritten(figure));
}

void writeFigureRecord(QxWqzFileIO& io, const QxModelFigure& figure,
                       const QxNativeWriteContext& context) {
    const QxFigureRecordKind* kind = findFigureRecordKindByType(figure.getType());
    if (kind == nullptr || (kind->isWritten != nullptr && !kind->isWritten(figure)))
        return;
    io.beginChunk(kind->tag);
    kind->write(io, figure, context);
    io.writeExtraData(figure.getExtraData());
    io.endChunk();
}

void writeFiguresChunk(QxWqzFileIO& io, const std::vector<QxModelFigure*>& figures,
                       const QxNativeWriteContext& context) {
    bool anyFigure = false;
    for (const QxModelFigure* figure : figures)
        anyFigure = anyFigure || (figure != nullptr && figure->getType() != kFigureJoint);
    if (!anyFigure)
        return;
    io.beginChunk(wqzChunkFigures);
    for (const QxModelFigure* figure : figures)
        if (figure != nullptr)
            writeFigureRecord(io, *figure, context);
    io.endChunk();
}

void readFigureRecords(QxWqzFileIO& io, QxNativeReadBatch& batch,
                       std::vector<std::unique_ptr<QxModelFigure>>& out,
                       QxDeferredFigureBuilds* deferred) {
    QxChunkHeader header;
    while (io.readChunkHeader(header)) {
        const QxFigureRecordKind* kind = findFigureRecordKindByTag(header.tag);
        if (kind == nullptr) {
            io.skipChunk(header);
            continue;
        }
        QxFigureRecordCommon common(batch);
        common.deferred = deferred;
        io.enterChunk(header);
        std::unique_ptr<QxModelFigure> figure = kind->read(io, common);
        io.leaveChunk();
        if (!figure)
            continue;
        // References are resolved before the figure joins anything, so that a
        // damaged reference leaves no group pointing at a figure about to go.
        if (kind->hasMaterial)
            figure->setMaterial(common.material());
        QxGroupNode* group = batch.groupForReference(common.groupReference);
        figure->setExtraDataStore(std::move(common.extraData));
        if (common.hidden) {
            figure->select(false);
            figure->setVisible(false);
        }
        out.push_back(std::move(figure));
        if (group == nullptr)
            continue;
        if (deferred != nullptr)
            deferred->memberships.emplace_back(out.back().get(), group);
        else
            group->addMember(out.back().get(), false);
    }
}
