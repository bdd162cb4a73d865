#include "document/QxPartsChunk.h"

#include "document/QxFigureRecords.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"

#include <algorithm>
#include <unordered_map>

namespace {

enum : std::uint16_t {
    partRecord = 0x4501,
    partName = 0x4510,
    partMembers = 0x4520,
};

// What one part record said.
struct PartRead {
    QxNativeReadBatch& batch;
    std::u16string name;
    std::vector<std::unique_ptr<QxModelFigure>> members;
    std::unique_ptr<QxExtraDataStore> extraData;
};

struct PartField {
    std::uint16_t tag;
    // Null: always written.
    bool (*isWritten)(const QxPart&, const QxNativeWriteContext&);
    void (*write)(QxWqzFileIO&, const QxPart&, const QxNativeWriteContext&);
    void (*read)(QxWqzFileIO&, PartRead&);
};

const PartField partFields[] = {
    {partName, nullptr,
     [](QxWqzFileIO& io, const QxPart& p, const QxNativeWriteContext&) { io.writeString(p.name); },
     [](QxWqzFileIO& io, PartRead& r) {
         if (!io.readString(r.name))
             QxWqzFileIO::throwDamaged();
     }},
    {partMembers, [](const QxPart& p, const QxNativeWriteContext&) { return !p.figures.empty(); },
     [](QxWqzFileIO& io, const QxPart& p, const QxNativeWriteContext& c) {
         for (const QxModelFigure* f : p.figures)
             writeFigureRecord(io, *f, c);
     },
     [](QxWqzFileIO& io, PartRead& r) { readFigureRecords(io, r.batch, r.members); }},
};

// The kinds a part holds; records of other kinds (metaballs, camera paths)
// are not restored in a part.
bool isPartMemberKind(int type) {
    switch (type) {
    case kFigurePoint:
    case kFigureLineSegment:
    case kFigureTriangle:
    case kFigureTriangleMesh:
    case kFigurePolyline:
    case kFigureLight:
    case kFigureNurbsCurve:
    case kFigureNurbsSurface:
    case kFigureSDivSurface:
    case kFigureHeightField:
    case kFigurePart:
    case kFigureArc:
    case kFigureText:
        return true;
    default:
        return false;
    }
}

QxPartReference* referenceOf(QxModelFigure* figure) {
    if (figure == nullptr || figure->getType() != kFigurePart)
        return nullptr;
    return static_cast<QxPartFigure*>(figure)->getReference();
}

std::unique_ptr<QxPart> readPartRecord(QxWqzFileIO& io, QxNativeReadBatch& batch) {
    PartRead state{batch, {}, {}, {}};
    QxChunkHeader sub;
    while (io.readChunkHeader(sub)) {
        if (sub.tag == wqzChunkExtraData) {
            state.extraData = io.readExtraData(sub);
            continue;
        }
        const auto field = std::find_if(std::begin(partFields), std::end(partFields),
                                        [&](const PartField& f) { return f.tag == sub.tag; });
        if (field == std::end(partFields)) {
            io.skipChunk(sub);
            continue;
        }
        io.enterChunk(sub);
        field->read(io, state);
        io.leaveChunk();
    }
    auto part = std::make_unique<QxPart>();
    part->name = std::move(state.name);
    part->extraData = std::move(state.extraData);
    // The members stay owned here until the part holds them: running out on
    // the way frees them.
    std::vector<QxModelFigure*> figures;
    figures.reserve(state.members.size());
    for (auto& member : state.members) {
        if (member && isPartMemberKind(member->getType()))
            figures.push_back(member.get());
    }
    part->setFigures(figures, true);
    for (auto& member : state.members)
        if (member && isPartMemberKind(member->getType()))
            member.release();
    return part;
}

// Refers the part figures of the new parts (from `base` on) to the parts their
// records named, and computes every box after the boxes of the parts it
// places. A part that places itself, directly or through others, is damage:
// its box, drawing and picking would never end.
void resolveParts(QxNativeReadBatch& batch, std::size_t base,
                  const std::unordered_map<QxModelFigure*, std::int32_t>& numbers) {
    const std::size_t count = batch.parts.size() - base;
    std::unordered_map<const QxPart*, std::size_t> indexOf;
    for (std::size_t i = 0; i < count; ++i)
        indexOf.emplace(batch.parts[base + i].get(), i);

    // The part each part figure will refer to, before any box is computed
    // through it.
    auto targetOf = [&](QxModelFigure* figure, QxPartReference& reference) -> QxPart* {
        const auto it = numbers.find(figure);
        if (it != numbers.end() && it->second >= 1 && static_cast<std::size_t>(it->second) <= count)
            return batch.parts[base + static_cast<std::size_t>(it->second) - 1].get();
        return reference.getPart();
    };

    // users[j]: the new parts that place part j; waiting[i]: new parts part i
    // places that are not computed yet.
    std::vector<std::vector<std::size_t>> users(count);
    std::vector<std::size_t> waiting(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        for (QxModelFigure* figure : batch.parts[base + i]->figures) {
            QxPartReference* reference = referenceOf(figure);
            if (reference == nullptr)
                continue;
            const auto target = indexOf.find(targetOf(figure, *reference));
            if (target == indexOf.end())
                continue;
            users[target->second].push_back(i);
            ++waiting[i];
        }
    }
    std::vector<std::size_t> order;
    order.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (waiting[i] == 0)
            order.push_back(i);
    }
    for (std::size_t k = 0; k < order.size(); ++k) {
        for (std::size_t user : users[order[k]]) {
            if (--waiting[user] == 0)
                order.push_back(user);
        }
    }
    if (order.size() != count)
        QxWqzFileIO::throwDamaged();

    for (std::size_t i : order) {
        QxPart& part = *batch.parts[base + i];
        for (QxModelFigure* figure : part.figures) {
            QxPartReference* reference = referenceOf(figure);
            if (reference == nullptr)
                continue;
            QxPart* target = targetOf(figure, *reference);
            if (target != reference->getPart())
                reference->setPart(target);
            else
                reference->updateBoundingBox();
        }
        part.updateBoundingBox();
    }
}

} // namespace

void writePartsChunk(QxWqzFileIO& io, const std::vector<QxPart*>& parts,
                     const QxNativeWriteContext& context) {
    io.beginChunk(wqzChunkParts);
    for (const QxPart* part : parts) {
        io.beginChunk(partRecord);
        for (const PartField& field : partFields) {
            if (field.isWritten && !field.isWritten(*part, context))
                continue;
            io.beginChunk(field.tag);
            field.write(io, *part, context);
            io.endChunk();
        }
        if (!context.selectionWriter)
            io.writeExtraData(part->extraData.get());
        io.endChunk();
    }
    io.endChunk();
}

void readPartsChunk(QxWqzFileIO& io, const QxChunkHeader& header, QxNativeReadBatch& batch) {
    const std::size_t base = batch.parts.size();
    const std::size_t numbersBefore = batch.partFigureNumbers.size();
    io.enterChunk(header);
    QxChunkHeader record;
    while (io.readChunkHeader(record)) {
        io.enterChunk(record);
        batch.parts.push_back(readPartRecord(io, batch));
        io.leaveChunk();
    }
    io.leaveChunk();

    // The part numbers the member part figures stored; the entries are used
    // up here (they name figures the parts now own).
    std::unordered_map<QxModelFigure*, std::int32_t> numbers;
    for (std::size_t i = numbersBefore; i < batch.partFigureNumbers.size(); ++i)
        numbers[batch.partFigureNumbers[i].first] = batch.partFigureNumbers[i].second;
    batch.partFigureNumbers.resize(numbersBefore);
    resolveParts(batch, base, numbers);
}
