/*
 * Stores how a group node's member figures hang on joints: matrices and weights for the control
 * points, and a path curve per control point. Writing walks the node's member map and passes over
 * figures that have no place in the file. Reading fills pending records with plain numbers; the
 * groups reader then shifts their node numbers to the batch's list, and
 * installPendingMemberRecords finally looks up nodes and figures. Bindings are installed before
 * curves, because a curve is added to a copy of the entry the figure already has.
 */
#include "document/QxGroupBoneRecords.h"

#include "document/QxCurveBlock.h"
#include "document/QxGroupsChunk.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/core/QxModelFigure.h"

#include <algorithm>

namespace {

// The chunks nest: 0x4200 holds 0x4210 and 0x4220, which holds one 0x4230 per figure with its
// 0x4238 and 0x4241 chunks; 0x4400 holds 0x4410 per figure, then 0x4430 per control point, then
// 0x4440 for the curve.
enum : std::uint16_t {
    boneWeights = 0x4210,
    boneBindings = 0x4220,
    boneBinding = 0x4230,
    boneJointMatrices = 0x4238,
    boneElement = 0x4241,
    memberFigure = 0x4410,
    memberElement = 0x4430,
    memberCurve = 0x4440,
};

// Bytes of one joint-matrix entry and of one (joint, weight) pair.
constexpr std::uint64_t jointMatrixBytes = 4 + 12 * 4;
// The sums are 52 and 8 bytes. Being 64-bit, they keep a 32-bit count times the size from
// wrapping: 100 million matrix entries give 5.2 billion bytes, which the chunk check sees in full.
constexpr std::uint64_t weightedJointBytes = 4 + 4;

void require(bool ok) {
    if (!ok)
        QxWqzFileIO::throwDamaged();
}

std::uint32_t readCount(QxWqzFileIO& io) {
    std::uint32_t n = 0;
    require(io.readUInt32(n));
    return n;
}

float groupBoneRecordsReadFloatValue(QxWqzFileIO& io) {
    float v = 0;
    require(io.readFloat(v));
    return v;
}

// Numbers above INT32_MAX become negative and so name nothing.
std::int32_t readNumber(QxWqzFileIO& io) {
    return static_cast<std::int32_t>(readCount(io));
}

// A member curve: like a path curve but without the closed flag.
void writeOpenCurve(QxWqzFileIO& io, const QxNurbsCurve& curve) {
    // Degree, control points and knots go out as three sibling chunks, with doubles narrowed to
    // float. The w of a point is written as stored and is not divided into x, y and z.
    io.beginChunk(wqzChunkCurveDegree);
    io.writeUInt32(static_cast<std::uint32_t>(curve.getDegree()));
    io.endChunk();
    io.beginChunk(wqzChunkCurveControlPoints);
    const auto& points = curve.getControlPoints();
    io.writeUInt32(static_cast<std::uint32_t>(points.size()));
    for (const Qx4DPoint& p : points) {
        io.beginChunk(wqzChunkCurveControlPoint);
        io.writeFloat4(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z),
                       static_cast<float>(p.w));
        io.endChunk();
    }
    io.endChunk();
    io.beginChunk(wqzChunkCurveKnots);
    const auto& knots = curve.getKnotVector();
    io.writeUInt32(static_cast<std::uint32_t>(knots.size()));
    for (double k : knots)
        io.writeFloat(static_cast<float>(k));
    io.endChunk();
}

// Null slots and empty curves count as nothing here, and writeMemberCurves skips the same ones, so
// a figure chunk is opened only when at least one curve will go into it.
bool hasCurves(const QxMemberEntry* entry) {
    if (!entry || !entry->controlPointPaths)
        return false;
    for (const auto& curve : *entry->controlPointPaths) {
        if (curve && !curve->isEmpty())
            return true;
    }
    return false;
}

// One joint is stored as its number alone, and the reader gives it weight 1. With other counts the
// rest position comes first, then the (joint, weight) pairs. A null bone is written as count 0
// with a zero point, because elements are matched to control points by their order and a missing
// one would shift the rest.
void writeElementInfluence(QxWqzFileIO& io, const QxControlPointBone* bone,
                           const QxNativeWriteContext& context) {
    io.beginChunk(boneElement);
    const std::uint32_t count = bone ? bone->getCount() : 0;
    io.writeUInt32(count);
    QxGroupNode* joint = nullptr;
    double weight = 0.0;
    if (count == 1) {
        bone->getBone(0, joint, weight);
        io.writeUInt32(static_cast<std::uint32_t>(context.groupNumber(joint)));
    } else {
        const Qx3DPoint p = bone ? bone->getRestPosition() : Qx3DPoint(0, 0, 0);
        io.writePoint3(p.x, p.y, p.z);
        for (std::uint32_t k = 0; k < count; ++k) {
            bone->getBone(k, joint, weight);
            io.writeUInt32(static_cast<std::uint32_t>(context.groupNumber(joint)));
            io.writeFloat(static_cast<float>(weight));
        }
    }
    io.endChunk();
}

void readJointMatrices(QxWqzFileIO& io, QxPendingBoneBinding& binding) {
    const std::uint32_t n = readCount(io);
    // Tested before reserve, so a damaged count cannot ask for memory the chunk could not fill: 3
    // entries need 156 bytes.
    io.requireInChunk(n * jointMatrixBytes);
    binding.jointMatrices.reserve(binding.jointMatrices.size() + n);
    for (std::uint32_t i = 0; i < n; ++i) {
        QxPendingJointMatrix entry;
        entry.groupNumber = readNumber(io);
        for (float& v : entry.matrix)
            v = groupBoneRecordsReadFloatValue(io);
        binding.jointMatrices.push_back(entry);
    }
}

void readElementInfluence(QxWqzFileIO& io, QxPendingBoneBinding& binding) {
    QxPendingElementInfluence element;
    const std::uint32_t count = readCount(io);
    // The count picks the layout, as in writeElementInfluence: 1 means a bare joint number, so the
    // point keeps its initial value; 2 means a point followed by 16 bytes of pairs.
    if (count == 1) {
        element.joints.push_back(readNumber(io));
        element.weights.push_back(1.0f);
    } else {
        float p[3];
        require(io.readPoint3(p));
        element.point = {p[0], p[1], p[2]};
        io.requireInChunk(count * weightedJointBytes);
        element.joints.reserve(count);
        element.weights.reserve(count);
        for (std::uint32_t k = 0; k < count; ++k) {
            element.joints.push_back(readNumber(io));
            element.weights.push_back(groupBoneRecordsReadFloatValue(io));
        }
    }
    binding.elements.push_back(std::move(element));
}

// One 0x4230 record (entered); kept only when it has both joint matrices and
// element influences.
void readBinding(QxWqzFileIO& io, std::int32_t nodeNumber,
                 std::vector<QxPendingBoneBinding>& bindings) {
    QxPendingBoneBinding binding;
    binding.groupNumber = nodeNumber;
    binding.figureNumber = readNumber(io);
    QxChunkHeader header;
    while (io.readChunkHeader(header)) {
        if (header.tag != boneJointMatrices && header.tag != boneElement) {
            io.skipChunk(header);
            continue;
        }
        io.enterChunk(header);
        if (header.tag == boneJointMatrices)
            readJointMatrices(io, binding);
        else
            readElementInfluence(io, binding);
        io.leaveChunk();
    }
    if (!binding.jointMatrices.empty() && !binding.elements.empty())
        bindings.push_back(std::move(binding));
}

// The curve of a 0x4440 chunk (entered); null when it has no knots.
std::unique_ptr<QxNurbsCurve> readMemberCurve(QxWqzFileIO& io) {
    QxCurveBlockValues values;
    QxChunkHeader header;
    while (io.readChunkHeader(header)) {
        // Entered, so that whatever a sub-chunk holds beyond its value is skipped.
        io.enterChunk(header);
        values.readChunk(io, header);
        io.leaveChunk();
    }
    if (values.knots.empty())
        return nullptr;
    values.closed = false;
    return values.makeCurve(false);
}

// Several curves under one control point are kept here with the same number; installMemberCurves
// puts them into one slot in turn, so the last one stays.
void readMemberElement(QxWqzFileIO& io, QxPendingMemberCurves& record) {
    const std::int32_t element = readNumber(io);
    QxChunkHeader header;
    while (io.readChunkHeader(header)) {
        if (header.tag != memberCurve) {
            io.skipChunk(header);
            continue;
        }
        io.enterChunk(header);
        std::unique_ptr<QxNurbsCurve> curve = readMemberCurve(io);
        io.leaveChunk();
        if (curve)
            record.curves.push_back({element, std::move(curve)});
    }
}

} // namespace

void writeBoneData(QxWqzFileIO& io, const QxGroupNode& node, const QxNativeWriteContext& context) {
    io.beginChunk(wqzChunkBoneData);
    io.beginChunk(boneWeights);
    io.writeFloat(node.originWeight);
    io.writeFloat(node.tipWeight);
    io.endChunk();

    bool opened = false;
    for (const auto& [figure, entry] : node.getMemberMap()) {
        // figurePosition counts from 0 and is negative for a figure that is not written. The file
        // counts from 1, so position 4 is stored as 5 and memberFor takes the 1 off again.
        const std::int32_t position = context.figurePosition(figure);
        if (position < 0 || !entry || !entry->boneData || entry->boneData->empty())
            continue;
        // The enclosing 0x4220 chunk is opened at the first figure that passes the tests, so a
        // node without bindings writes its two weights and no empty list.
        if (!opened) {
            io.beginChunk(boneBindings);
            opened = true;
        }
        io.beginChunk(boneBinding);
        io.writeUInt32(static_cast<std::uint32_t>(position + 1));
        io.beginChunk(boneJointMatrices);
        io.writeUInt32(static_cast<std::uint32_t>(entry->jointMatrices.size()));
        for (const auto& [joint, matrix] : entry->jointMatrices) {
            io.writeUInt32(static_cast<std::uint32_t>(context.groupNumber(joint)));
            for (double v : matrix)
                io.writeFloat(static_cast<float>(v));
        }
        io.endChunk();
        for (const auto& bone : *entry->boneData)
            writeElementInfluence(io, bone.get(), context);
        io.endChunk();
    }
    if (opened)
        io.endChunk();
    io.endChunk();
}

bool hasMemberCurvesToWrite(const QxGroupNode& node, const QxNativeWriteContext& context) {
    for (const auto& [figure, entry] : node.getMemberMap()) {
        if (context.figurePosition(figure) >= 0 && hasCurves(entry.get()))
            return true;
    }
    return false;
}

void writeMemberCurves(QxWqzFileIO& io, const QxGroupNode& node,
                       const QxNativeWriteContext& context) {
    io.beginChunk(wqzChunkMemberCurves);
    for (const auto& [figure, entry] : node.getMemberMap()) {
        const std::int32_t position = context.figurePosition(figure);
        if (position < 0 || !hasCurves(entry.get()))
            continue;
        io.beginChunk(memberFigure);
        io.writeUInt32(static_cast<std::uint32_t>(position + 1));
        const QxControlPointPaths& paths = *entry->controlPointPaths;
        // Empty slots are passed over, so the number must be stored with the curve: curves in
        // slots 0 and 3 are written as elements 1 and 4.
        for (std::size_t j = 0; j < paths.size(); ++j) {
            if (!paths[j] || paths[j]->isEmpty())
                continue;
            io.beginChunk(memberElement);
            io.writeUInt32(static_cast<std::uint32_t>(j + 1));
            io.beginChunk(memberCurve);
            writeOpenCurve(io, *paths[j]);
            io.endChunk();
            io.endChunk();
        }
        io.endChunk();
    }
    io.endChunk();
}

void readBoneData(QxWqzFileIO& io, QxGroupNode& node, std::int32_t nodeNumber,
                  std::vector<QxPendingBoneBinding>& bindings) {
    // The chunk's presence makes the node a bone, even if it holds no weights or bindings; missing
    // weights leave the node's values as they are.
    node.isBone = true;
    QxChunkHeader header;
    while (io.readChunkHeader(header)) {
        if (header.tag != boneWeights && header.tag != boneBindings) {
            io.skipChunk(header);
            continue;
        }
        io.enterChunk(header);
        if (header.tag == boneWeights) {
            node.originWeight = groupBoneRecordsReadFloatValue(io);
            node.tipWeight = groupBoneRecordsReadFloatValue(io);
        } else {
            QxChunkHeader record;
            while (io.readChunkHeader(record)) {
                if (record.tag != boneBinding) {
                    io.skipChunk(record);
                    continue;
                }
                io.enterChunk(record);
                readBinding(io, nodeNumber, bindings);
                io.leaveChunk();
            }
        }
        io.leaveChunk();
    }
}

void readMemberCurves(QxWqzFileIO& io, std::int32_t nodeNumber,
                      std::vector<QxPendingMemberCurves>& curves) {
    QxChunkHeader header;
    while (io.readChunkHeader(header)) {
        if (header.tag != memberFigure) {
            io.skipChunk(header);
            continue;
        }
        io.enterChunk(header);
        QxPendingMemberCurves record;
        record.groupNumber = nodeNumber;
        record.figureNumber = readNumber(io);
        QxChunkHeader element;
        while (io.readChunkHeader(element)) {
            if (element.tag != memberElement) {
                io.skipChunk(element);
                continue;
            }
            io.enterChunk(element);
            readMemberElement(io, record);
            io.leaveChunk();
        }
        io.leaveChunk();
        if (!record.curves.empty())
            curves.push_back(std::move(record));
    }
}

namespace {

// Turns a 1-based number into the node, so 1 gives groups[0]; null when out of range. The numbers
// must already count over the whole batch, which rebase in the groups reader sees to.
QxGroupNode* nodeFor(const QxNativeReadBatch& batch, std::int32_t number) {
    if (number < 1 || static_cast<std::size_t>(number) > batch.groups.size())
        return nullptr;
    return batch.groups[static_cast<std::size_t>(number) - 1].get();
}

// The figure a record names, when it is one read after the groups chunk and
// a member of the node.
QxModelFigure* memberFor(const QxNativeReadBatch& batch, QxGroupNode& node, std::int32_t number) {
    if (number < 1)
        return nullptr;
    // figureBase is the size of the figure list when the groups chunk ended, so with a base of 3,
    // figure number 2 is at index 4.
    const std::size_t index = batch.figureBase + static_cast<std::size_t>(number) - 1;
    if (index >= batch.figures.size())
        return nullptr;
    QxModelFigure* figure = batch.figures[index].get();
    if (figure == nullptr)
        return nullptr;
    // A figure that belongs to this node but has no member entry yet gets one now; a figure of
    // another node is refused, and the caller drops its record.
    if (!node.isMember(figure)) {
        if (figure->getGroup() != &node)
            return nullptr;
        node.addMemberEntry(figure, nullptr);
    }
    return figure;
}

// Builds a whole new entry to replace the figure's old one, so the entry has no curves at this
// point. A joint listed twice keeps its last matrix.
void installBinding(QxNativeReadBatch& batch, const QxPendingBoneBinding& binding) {
    QxGroupNode* node = nodeFor(batch, binding.groupNumber);
    if (node == nullptr)
        return;
    QxModelFigure* figure = memberFor(batch, *node, binding.figureNumber);
    if (figure == nullptr)
        return;
    auto entry = std::make_unique<QxMemberEntry>();
    for (const QxPendingJointMatrix& joint : binding.jointMatrices) {
        QxJointMatrix matrix;
        for (std::size_t i = 0; i < matrix.size(); ++i)
            matrix[i] = joint.matrix[i];
        entry->jointMatrices[nodeFor(batch, joint.groupNumber)] = matrix;
    }
    entry->boneData = std::make_unique<QxBoneData>();
    entry->boneData->reserve(binding.elements.size());
    for (const QxPendingElementInfluence& element : binding.elements) {
        auto bone = std::make_unique<QxControlPointBone>();
        bone->setRestPosition(Qx3DPoint(element.point[0], element.point[1], element.point[2]));
        bone->resize(static_cast<std::uint32_t>(element.joints.size()));
        for (std::size_t k = 0; k < element.joints.size(); ++k)
            bone->setBone(static_cast<std::uint32_t>(k), nodeFor(batch, element.joints[k]),
                          element.weights[k]);
        entry->boneData->push_back(std::move(bone));
    }
    node->replaceMemberEntry(std::move(entry), figure);
}

void installMemberCurves(QxNativeReadBatch& batch, QxPendingMemberCurves& record) {
    QxGroupNode* node = nodeFor(batch, record.groupNumber);
    if (node == nullptr)
        return;
    QxModelFigure* figure = memberFor(batch, *node, record.figureNumber);
    if (figure == nullptr)
        return;
    const int count = figure->getControlPointCount();
    // The list gets one slot per control point. A negative count is taken as 0, since as a size_t
    // it would ask for an enormous list.
    auto paths =
        std::make_unique<QxControlPointPaths>(static_cast<std::size_t>(std::max(count, 0)));
    // With 8 control points, element 8 goes to slot 7, while 0 and 9 are dropped; a slot no record
    // names stays null.
    for (QxPendingMemberCurve& curve : record.curves) {
        if (curve.elementNumber >= 1 && curve.elementNumber <= count)
            (*paths)[static_cast<std::size_t>(curve.elementNumber) - 1] = std::move(curve.curve);
    }
    QxMemberEntry entry;
    node->copyMemberEntry(entry, figure);
    entry.controlPointPaths = std::move(paths);
    node->setMemberEntry(figure, entry);
}

} // namespace

// Needs the figure list filled past figureBase, as a record whose figure is not there yet is lost.
// The curves are moved out of their records and both lists emptied, so a second call finds nothing
// to do.
void installPendingMemberRecords(QxNativeReadBatch& batch) {
    for (const QxPendingBoneBinding& binding : batch.boneBindings)
        installBinding(batch, binding);
    for (QxPendingMemberCurves& record : batch.memberCurves)
        installMemberCurves(batch, record);
    batch.boneBindings.clear();
    batch.memberCurves.clear();
}
