/*
 * Writes and reads the group nodes, driven by one table whose rows pair a sub-chunk's tag with its
 * write condition, writer and reader. Writing runs down the table for each node; reading looks
 * rows up by tag, so sub-chunks are taken in the order the file has them. Some readers depend on
 * what earlier ones set, such as the kind before an old animation and the axis before the
 * reference direction. Parent links, shifted node numbers and joint figures wait until the whole
 * chunk has been read, and the batch receives nothing before the parent numbers have been checked.
 */
#include "document/QxGroupsChunk.h"

#include "document/QxCurveBlock.h"
#include "document/QxGroupBoneRecords.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxJointFigure.h"
#include "figures/core/QxModelFigure.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

enum : std::uint16_t {
    nodeRecord = 0x4100,
    nodeName = 0x4110,
    nodeSelectionLock = 0x4120,
    nodeMetaballFusion = 0x4128,
    nodeParent = 0x4130,
    nodeKind = 0x4140,
    nodeOrigin = 0x4150,
    nodeAxis = 0x4160,
    nodeReferenceDirection = 0x4170,
    nodePath = 0x4178,
    nodeOrientAlongPath = 0x4179,
    nodeLegacyParameters = 0x4180,
    nodeParameters = 0x4181,
    nodeLegacyLimits0 = 0x4190,
    nodeLimits = 0x4191,
    nodeLegacyLimits1 = 0x41A0,
    nodeIkLock = 0x41B0,
    nodeLegacyAnimation = 0x4300,
    legacyCurve0 = 0x4301,
    legacyCurve1 = 0x4302,
    nodeAnimation = 0x4303,
    animationCurve = 0x4304,
    curveKeys = 0x4320,
    curveKey = 0x4328,
    curveRange = 0x4330,
};

// The highest joint kind a file may name; 0 is a plain group without a joint.
constexpr int largestKind = 6;
// Below this length a direction counts as zero (as the node's setters say).
constexpr double zeroLength = 5e-5;

void requireGroupsData(bool ok) {
    if (!ok)
        QxWqzFileIO::throwDamaged();
}

float readFloatValue(QxWqzFileIO& io) {
    float v = 0;
    requireGroupsData(io.readFloat(v));
    return v;
}

std::uint32_t readGroupsCount(QxWqzFileIO& io) {
    std::uint32_t n = 0;
    requireGroupsData(io.readUInt32(n));
    return n;
}

Qx3DPoint readFloats3(QxWqzFileIO& io) {
    const float x = readFloatValue(io);
    const float y = readFloatValue(io);
    const float z = readFloatValue(io);
    return {x, y, z};
}

void writeFloats3(QxWqzFileIO& io, const Qx3DPoint& p) {
    io.writeFloat(static_cast<float>(p.x));
    io.writeFloat(static_cast<float>(p.y));
    io.writeFloat(static_cast<float>(p.z));
}

bool readFlag(QxWqzFileIO& io) {
    bool b = false;
    requireGroupsData(io.readBool(b));
    return b;
}

// ---- Animation curves ----------------------------------------------------

// The display range is carried from one curve record to the next: a record
// without one takes the range of the record before it.
struct CurveRange {
    float minimum = 0.0f;
    float maximum = 1.0f;
};

// The curve of one 0x4304 (or 0x4301/0x4302) record, entered. Counts that do
// not fit give an empty curve.
std::unique_ptr<QxBSplineCurve> readAnimationCurve(QxWqzFileIO& io, CurveRange& range) {
    // Degree 3 stands when the record has no degree chunk. The sub-chunks may come in a different
    // order, since the curve is built after the loop.
    std::int32_t degree = 3;
    std::vector<Qx3DVector> points;
    std::vector<double> knots;
    QxChunkHeader header;
    while (io.readChunkHeader(header)) {
        io.enterChunk(header);
        switch (header.tag) {
        case wqzChunkCurveDegree:
            degree = static_cast<std::int32_t>(readGroupsCount(io));
            break;
        case curveKeys: {
            // The stored count is only tested against the chunk's size; the key chunks actually
            // found decide how many points there are.
            const std::uint32_t n = readGroupsCount(io);
            io.requireInChunk(std::uint64_t{n} * 6);
            QxChunkHeader key;
            while (io.readChunkHeader(key)) {
                io.enterChunk(key);
                if (key.tag == curveKey) {
                    const float time = readFloatValue(io);
                    const float value = readFloatValue(io);
                    // Time and value become x and y of a point with weight 1, which is why
                    // writeAnimationCurve divides by the weight before it writes.
                    points.emplace_back(time, value, 1.0);
                }
                io.leaveChunk();
            }
            break;
        }
        case wqzChunkCurveKnots: {
            const std::uint32_t m = readGroupsCount(io);
            io.requireInChunk(std::uint64_t{m} * 4);
            knots.resize(m);
            for (double& k : knots)
                k = readFloatValue(io);
            break;
        }
        case curveRange:
            range.minimum = readFloatValue(io);
            range.maximum = readFloatValue(io);
            break;
        default:
            break;
        }
        io.leaveChunk();
    }
    // Catches a degree of 0 and one above INT32_MAX, which the cast above made negative. The empty
    // curve still fills its place in the caller's list.
    if (degree < 1)
        return std::make_unique<QxBSplineCurve>();
    return std::make_unique<QxBSplineCurve>(std::move(knots), std::move(points), degree, false);
}

void writeAnimationCurve(QxWqzFileIO& io, std::uint16_t tag, const QxBSplineCurve& curve,
                         float minimum, float maximum) {
    io.beginChunk(tag);
    io.beginChunk(wqzChunkCurveDegree);
    io.writeUInt32(static_cast<std::uint32_t>(curve.getDegree()));
    io.endChunk();
    io.beginChunk(curveKeys);
    const auto& points = curve.getControlPoints();
    io.writeUInt32(static_cast<std::uint32_t>(points.size()));
    for (const Qx3DVector& p : points) {
        // The file has no weight for a key, so the point (6, 4, 2) is stored as time 3 and value
        // 2. A weight of 0 is replaced by 1 to avoid a division by zero.
        const double w = p.z != 0.0 ? p.z : 1.0;
        io.beginChunk(curveKey);
        io.writeFloat(static_cast<float>(p.x / w));
        io.writeFloat(static_cast<float>(p.y / w));
        io.endChunk();
    }
    io.endChunk();
    io.beginChunk(wqzChunkCurveKnots);
    const auto& knots = curve.getKnotVector();
    io.writeUInt32(static_cast<std::uint32_t>(knots.size()));
    for (double k : knots)
        io.writeFloat(static_cast<float>(k));
    io.endChunk();
    io.beginChunk(curveRange);
    io.writeFloat(minimum);
    io.writeFloat(maximum);
    io.endChunk();
    io.endChunk();
}

// ---- Node fields -----------------------------------------------------------

struct NodeRead {
    // Lives for one node record. The parent stays the number from the file, 0 when no parent chunk
    // is found, until the nodes are all there; the two lists are shared by the nodes of the chunk.
    QxGroupNode& node;
    std::int32_t number;
    std::uint32_t parent = 0;
    std::vector<QxPendingBoneBinding>& bindings;
    std::vector<QxPendingMemberCurves>& memberCurves;
};

using Context = QxNativeWriteContext;

// One row of nodeFields. A new field needs its row at the right place: rows are written from top
// to bottom, and a reader may use what an earlier row has set.
struct NodeField {
    std::uint16_t tag;
    // Null: always written.
    bool (*isWritten)(const QxGroupNode&, const Context&);
    // Null: read only (older files).
    void (*write)(QxWqzFileIO&, const QxGroupNode&, const Context&);
    // Reads the entered sub-chunk.
    void (*read)(QxWqzFileIO&, NodeRead&);
    // The writer writes the sub-chunk's header itself.
    bool writesOwnChunk = false;
};

bool isJoint(const QxGroupNode& n, const Context&) {
    return n.getKind() != 0;
}
bool hasParameters(const QxGroupNode& n, const Context&) {
    return n.getJointParameterCount() > 0;
}
bool isPathJoint(const QxGroupNode& n, const Context&) {
    return n.getKind() == 5;
}

// Sets the first n of the kind's parameters, keeping the others.
void setParameters(QxGroupNode& node, const std::vector<float>& read) {
    // Works on a copy of the node's list, which keeps its length: values 10, 20, 30 with 1, 2 read
    // become 1, 2, 30, and surplus numbers are dropped. The result is then handed to
    // setJointParameters as a whole.
    std::vector<double> values(node.values);
    for (std::size_t i = 0; i < values.size() && i < read.size(); ++i)
        values[i] = read[i];
    if (!values.empty())
        node.setJointParameters(values.data());
}

// The enable flag is set together with the limits because the file carries no flag of its own; the
// presence of a limits chunk is the flag.
void setLimits(QxGroupNode& node, int index, float lower, float upper) {
    node.limitsEnabled = true;
    node.setJointParameterLimits(lower, upper, index);
}

// The reference direction made perpendicular to the axis, keeping its
// length; a zero axis or a direction along it gives the default frame.
void setReferenceDirection(QxGroupNode& node, const Qx3DPoint& v) {
    // The double product is v without its part along a, times the square of a's length. With a =
    // (0, 0, 1) and v = (3, 0, 4) it gives (3, 0, 0), which the last step stretches to the length
    // of v, (5, 0, 0). The axis must have been set before.
    const Qx3DPoint& a = node.axis;
    const Qx3DPoint r = Qx3DPoint::cross(a, Qx3DPoint::cross(v, a));
    const double la = a.length();
    const double lv = v.length();
    const double lr = r.length();
    // lr equals la * la * lv times the sine of the angle between the two, so the last test
    // compares that sine with 1e-12 whatever the lengths. It also keeps lv / lr from dividing by
    // 0.
    if (la < zeroLength || lv < zeroLength || lr <= 1e-12 * la * la * lv) {
        node.setJointAxis(Qx3DPoint(1, 0, 0));
        node.setJointReferenceDirection(Qx3DPoint(0, 0, 1));
        return;
    }
    // + 0.0 turns the -0.0 of the products into 0, so a file saved again
    // keeps its bytes.
    const Qx3DPoint scaled = r * (lv / lr);
    node.setJointReferenceDirection(Qx3DPoint(scaled.x + 0.0, scaled.y + 0.0, scaled.z + 0.0));
}

void readLegacyAnimation(QxWqzFileIO& io, NodeRead& s) {
    CurveRange range;
    std::array<std::unique_ptr<QxBSplineCurve>, 2> read;
    std::array<CurveRange, 2> ranges;
    QxChunkHeader header;
    while (io.readChunkHeader(header)) {
        if (header.tag != legacyCurve0 && header.tag != legacyCurve1) {
            io.skipChunk(header);
            continue;
        }
        const int index = header.tag == legacyCurve0 ? 0 : 1;
        io.enterChunk(header);
        read[index] = readAnimationCurve(io, range);
        ranges[index] = range;
        io.leaveChunk();
    }
    const int kind = s.node.getKind();
    const std::size_t count = static_cast<std::size_t>(s.node.getJointParameterCount());
    if (kind < 1 || kind > largestKind || (!read[0] && !read[1]))
        return;
    // The lists are made as long as the node's parameters: with three parameters and both curves
    // read, the third gets an empty curve and the range 0 to 1. With one parameter the second
    // curve is dropped.
    std::vector<std::unique_ptr<QxBSplineCurve>> curves(count);
    std::vector<float> maxima(count, 1.0f);
    std::vector<float> minima(count, 0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        if (i < read.size() && read[i]) {
            curves[i] = std::move(read[i]);
            maxima[i] = ranges[i].maximum;
            minima[i] = ranges[i].minimum;
        } else {
            curves[i] = std::make_unique<QxBSplineCurve>();
        }
    }
    s.node.setAnimationCurves(std::move(curves), std::move(maxima), std::move(minima));
}

// The count fixes how many records are read, and a missing one is damage. Records without a range
// repeat the last one: if the first of three says 0 to 100 and the others nothing, all three get 0
// to 100.
void readAnimation(QxWqzFileIO& io, NodeRead& s) {
    const std::uint32_t n = readGroupsCount(io);
    io.requireInChunk(std::uint64_t{n} * 6);
    CurveRange range;
    std::vector<std::unique_ptr<QxBSplineCurve>> curves;
    std::vector<float> maxima;
    std::vector<float> minima;
    curves.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        QxChunkHeader header;
        requireGroupsData(io.readChunkHeader(header));
        io.enterChunk(header);
        curves.push_back(readAnimationCurve(io, range));
        io.leaveChunk();
        maxima.push_back(range.maximum);
        minima.push_back(range.minimum);
    }
    s.node.setAnimationCurves(std::move(curves), std::move(maxima), std::move(minima));
}

void writeAnimation(QxWqzFileIO& io, const QxGroupNode& n, const Context&) {
    const int count = n.getJointParameterCount();
    io.writeUInt32(static_cast<std::uint32_t>(count));
    for (int i = 0; i < count; ++i) {
        const QxBSplineCurve* curve = nullptr;
        float maximum = 1.0f;
        float minimum = 0.0f;
        QxBSplineCurve empty;
        // A parameter without a curve still writes a record, with an empty curve, because a
        // record's place in the list is its parameter's index.
        if (!n.getAnimationCurve(i, curve, maximum, minimum) || curve == nullptr)
            curve = &empty;
        // Mind the order: getAnimationCurve hands out maximum before minimum, while
        // writeAnimationCurve takes minimum first.
        writeAnimationCurve(io, animationCurve, *curve, minimum, maximum);
    }
}

void readPath(QxWqzFileIO& io, NodeRead& s) {
    QxCurveBlockValues values;
    QxChunkHeader header;
    while (io.readChunkHeader(header)) {
        // Entered, so that whatever a sub-chunk holds beyond its value is skipped.
        io.enterChunk(header);
        values.readChunk(io, header);
        io.leaveChunk();
    }
    if (values.knots.empty())
        return;
    std::unique_ptr<QxNurbsCurve> curve = values.makeCurve(false);
    if (curve && !curve->isEmpty())
        s.node.setMovePath(*curve);
}

void readKind(QxWqzFileIO& io, NodeRead& s) {
    const std::uint32_t kind = readGroupsCount(io);
    // Every other number would give a joint figure of no known kind.
    requireGroupsData(kind <= static_cast<std::uint32_t>(largestKind));
    s.node.setKind(static_cast<int>(kind));
}

void readParameterList(QxWqzFileIO& io, NodeRead& s) {
    const std::uint32_t n = readGroupsCount(io);
    io.requireInChunk(std::uint64_t{n} * 4);
    std::vector<float> values(n);
    for (float& v : values)
        v = readFloatValue(io);
    setParameters(s.node, values);
}

void writeParameterList(QxWqzFileIO& io, const QxGroupNode& n, const Context&) {
    io.writeUInt32(static_cast<std::uint32_t>(n.values.size()));
    for (double v : n.values)
        io.writeFloat(static_cast<float>(v));
}

void readLimitList(QxWqzFileIO& io, NodeRead& s) {
    const std::uint32_t n = readGroupsCount(io);
    io.requireInChunk(std::uint64_t{n} * 8);
    // Set even for an empty list, so that a joint with limits switched on but no parameters keeps
    // that switch.
    s.node.limitsEnabled = true;
    for (std::uint32_t i = 0; i < n; ++i) {
        const float lower = readFloatValue(io);
        const float upper = readFloatValue(io);
        // Pairs beyond the node's parameters are read and dropped; a shorter list leaves the
        // remaining limits as they were.
        if (i < static_cast<std::uint32_t>(s.node.getJointParameterCount()))
            setLimits(s.node, static_cast<int>(i), lower, upper);
    }
}

void writeLimitList(QxWqzFileIO& io, const QxGroupNode& n, const Context&) {
    const int count = n.getJointParameterCount();
    io.writeUInt32(static_cast<std::uint32_t>(count));
    for (int i = 0; i < count; ++i) {
        double lower = 0.0;
        double upper = 0.0;
        n.getJointParameterLimits(i, lower, upper);
        io.writeFloat(static_cast<float>(lower));
        io.writeFloat(static_cast<float>(upper));
    }
}

// The node record, in the order written. Rows without a writer are what
// older files hold.
const NodeField nodeFields[] = {
    {nodeName, nullptr,
     [](QxWqzFileIO& io, const QxGroupNode& n, const Context&) { io.writeString(n.name); },
     [](QxWqzFileIO& io, NodeRead& s) { requireGroupsData(io.readString(s.node.name)); }},
    {nodeSelectionLock, nullptr,
     [](QxWqzFileIO& io, const QxGroupNode& n, const Context&) { io.writeBool(n.selectionLocked); },
     [](QxWqzFileIO& io, NodeRead& s) { s.node.lockSelection(readFlag(io)); }},
    {nodeMetaballFusion, nullptr,
     [](QxWqzFileIO& io, const QxGroupNode& n, const Context&) {
         io.writeUInt32(static_cast<std::uint32_t>(n.metaballFusion));
     },
     [](QxWqzFileIO& io, NodeRead& s) {
         // Signed values pass through the unsigned field unchanged: -1 is written as 0xFFFFFFFF
         // and read back as -1.
         s.node.metaballFusion = static_cast<std::int32_t>(readGroupsCount(io));
     }},
    {nodeParent,
     [](const QxGroupNode& n, const Context& c) { return c.groupNumber(n.getParent()) > 0; },
     [](QxWqzFileIO& io, const QxGroupNode& n, const Context& c) {
         // The row's condition lets through numbers above 0 alone. A node whose parent has no
         // number gets no parent chunk, so it is read back as a root.
         io.writeUInt32(static_cast<std::uint32_t>(c.groupNumber(n.getParent())));
     },
     [](QxWqzFileIO& io, NodeRead& s) { s.parent = readGroupsCount(io); }},
    {nodeKind, isJoint,
     [](QxWqzFileIO& io, const QxGroupNode& n, const Context&) {
         io.writeUInt32(static_cast<std::uint32_t>(n.getKind()));
     },
     readKind},
    {nodeOrigin, isJoint,
     [](QxWqzFileIO& io, const QxGroupNode& n, const Context&) { writeFloats3(io, n.position); },
     [](QxWqzFileIO& io, NodeRead& s) { s.node.position = readFloats3(io); }},
    {nodeAxis, isJoint,
     [](QxWqzFileIO& io, const QxGroupNode& n, const Context&) { writeFloats3(io, n.axis); },
     [](QxWqzFileIO& io, NodeRead& s) { s.node.setJointAxis(readFloats3(io)); }},
    {nodeReferenceDirection, isJoint,
     [](QxWqzFileIO& io, const QxGroupNode& n, const Context&) {
         writeFloats3(io, n.referenceDirection);
     },
     [](QxWqzFileIO& io, NodeRead& s) { setReferenceDirection(s.node, readFloats3(io)); }},
    {nodeParameters,
     [](const QxGroupNode& n, const Context& c) { return isJoint(n, c) && hasParameters(n, c); },
     writeParameterList, readParameterList},
    {nodeLegacyParameters, nullptr, nullptr,
     [](QxWqzFileIO& io, NodeRead& s) {
         const float a = readFloatValue(io);
         const float b = readFloatValue(io);
         setParameters(s.node, {a, b});
     }},
    {nodePath,
     [](const QxGroupNode& n, const Context& c) {
         // The null and empty tests are needed here, as the writer below dereferences movePath
         // without asking.
         return isPathJoint(n, c) && n.movePath && !n.movePath->isEmpty();
     },
     [](QxWqzFileIO& io, const QxGroupNode& n, const Context&) {
         writeCurveBlock(io, *n.movePath);
     },
     readPath},
    {nodeOrientAlongPath, isPathJoint,
     [](QxWqzFileIO& io, const QxGroupNode& n, const Context&) { io.writeBool(n.orientAlongPath); },
     [](QxWqzFileIO& io, NodeRead& s) { s.node.orientAlongPath = readFlag(io); }},
    {nodeLimits,
     [](const QxGroupNode& n, const Context& c) { return isJoint(n, c) && n.limitsEnabled; },
     writeLimitList, readLimitList},
    {nodeLegacyLimits0, nullptr, nullptr,
     [](QxWqzFileIO& io, NodeRead& s) {
         // The lower limit needs its own statement: C++ does not fix the order in which a call's
         // arguments are evaluated, so two reads inside the call could swap the limits.
         const float lower = readFloatValue(io);
         setLimits(s.node, 0, lower, readFloatValue(io));
     }},
    {nodeLegacyLimits1, nullptr, nullptr,
     [](QxWqzFileIO& io, NodeRead& s) {
         const float lower = readFloatValue(io);
         setLimits(s.node, 1, lower, readFloatValue(io));
     }},
    // The joint figure is drawn grey while the joint is locked.
    {nodeIkLock, [](const QxGroupNode& n, const Context& c) { return isJoint(n, c) && n.ikLocked; },
     [](QxWqzFileIO& io, const QxGroupNode&, const Context&) { io.writeBool(true); },
     [](QxWqzFileIO& io, NodeRead& s) { s.node.ikLocked = readFlag(io); }},
    {wqzChunkBoneData, [](const QxGroupNode& n, const Context&) { return n.isBoneJoint(); },
     writeBoneData,
     [](QxWqzFileIO& io, NodeRead& s) { readBoneData(io, s.node, s.number, s.bindings); }, true},
    {nodeAnimation,
     [](const QxGroupNode& n, const Context& c) { return isJoint(n, c) && n.isAnimated(); },
     writeAnimation, readAnimation},
    {nodeLegacyAnimation, nullptr, nullptr, readLegacyAnimation},
    {wqzChunkMemberCurves, hasMemberCurvesToWrite, writeMemberCurves,
     [](QxWqzFileIO& io, NodeRead& s) { readMemberCurves(io, s.number, s.memberCurves); }, true},
};

const NodeField* findField(std::uint16_t tag) {
    for (const NodeField& field : nodeFields) {
        if (field.tag == tag)
            return &field;
    }
    return nullptr;
}

void writeNode(QxWqzFileIO& io, const QxGroupNode& node, const Context& context) {
    io.beginChunk(nodeRecord);
    for (const NodeField& field : nodeFields) {
        if (field.isWritten && !field.isWritten(node, context))
            continue;
        if (!field.write)
            continue;
        // writeBoneData and writeMemberCurves open their own chunk, so another header here would
        // nest it inside itself. Reading has no such difference: the row's reader gets an entered
        // chunk in both cases.
        if (field.writesOwnChunk) {
            field.write(io, node, context);
        } else {
            io.beginChunk(field.tag);
            field.write(io, node, context);
            io.endChunk();
        }
    }
    io.writeExtraData(node.extraData.get());
    io.endChunk();
}

// Parent numbers (1-based within the chunk, 0: root) must name a node of the
// chunk and never lead back to where they started. Each chain is walked once.
void checkParents(const std::vector<std::uint32_t>& parents) {
    const std::size_t n = parents.size();
    enum : std::uint8_t { unseen, onPath, checked };
    std::vector<std::uint8_t> state(n, unseen);
    std::vector<std::size_t> path;
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t j = i;
        path.clear();
        // With parents 2, 0 the first walk goes from node 1 to node 2, stops at the root and marks
        // both checked; the second walk ends at once. With parents 2, 1 it comes back to node 1
        // while that is still onPath, and the file counts as damaged.
        while (state[j] == unseen) {
            state[j] = onPath;
            path.push_back(j);
            const std::uint32_t p = parents[j];
            if (p == 0)
                break;
            requireGroupsData(p <= n);
            j = p - 1;
            requireGroupsData(state[j] != onPath);
        }
        // The marks are changed only when the whole walk is over, because onPath has to mean this
        // walk and not a finished one.
        for (std::size_t k : path)
            state[k] = checked;
    }
}

// Joint numbers of a record must name nodes of its chunk; they are rebased to
// the batch's group list.
bool rebase(std::int32_t& number, std::size_t base, std::size_t count) {
    // With a base of 10 and 4 nodes in the chunk, 3 becomes 13, while 0 and 5 are refused and left
    // unchanged.
    if (number < 1 || static_cast<std::size_t>(number) > count)
        return false;
    number += static_cast<std::int32_t>(base);
    return true;
}

// One bad joint number refuses the whole binding. Numbers shifted before that stay shifted, which
// does not matter as the caller drops the binding. The figure number is not touched: it counts
// from figureBase.
bool rebaseBinding(QxPendingBoneBinding& binding, std::size_t base, std::size_t count) {
    if (!rebase(binding.groupNumber, base, count))
        return false;
    for (QxPendingJointMatrix& joint : binding.jointMatrices) {
        if (!rebase(joint.groupNumber, base, count))
            return false;
    }
    for (QxPendingElementInfluence& element : binding.elements) {
        for (std::int32_t& joint : element.joints) {
            if (!rebase(joint, base, count))
                return false;
        }
    }
    return true;
}

} // namespace

// The reader numbers nodes by their place in this chunk, so context.groupNumber has to give the
// 1-based place in this very list. Null pointers are not allowed.
void writeGroupsChunk(QxWqzFileIO& io, const std::vector<QxGroupNode*>& groups,
                      const QxNativeWriteContext& context) {
    io.beginChunk(wqzChunkGroups);
    for (const QxGroupNode* node : groups)
        writeNode(io, *node, context);
    io.endChunk();
}

void readGroupsChunk(QxWqzFileIO& io, const QxChunkHeader& header, QxNativeReadBatch& batch) {
    const std::size_t base = batch.groups.size();
    std::vector<std::uint32_t> parents;
    std::vector<QxPendingBoneBinding> bindings;
    std::vector<QxPendingMemberCurves> memberCurves;
    // Nodes, bindings and curves are held locally until the chunk is read and its parents are
    // checked, so a read that throws before then adds nothing to the batch and frees the nodes.
    std::vector<std::unique_ptr<QxGroupNode>> nodes;

    io.enterChunk(header);
    QxChunkHeader record;
    while (io.readChunkHeader(record)) {
        auto node = std::make_unique<QxGroupNode>();
        NodeRead state{*node, static_cast<std::int32_t>(nodes.size() + 1), 0, bindings,
                       memberCurves};
        io.enterChunk(record);
        QxChunkHeader sub;
        while (io.readChunkHeader(sub)) {
            if (sub.tag == wqzChunkExtraData) {
                node->extraData = io.readExtraData(sub);
                continue;
            }
            const NodeField* field = findField(sub.tag);
            if (field == nullptr) {
                io.skipChunk(sub);
                continue;
            }
            io.enterChunk(sub);
            field->read(io, state);
            io.leaveChunk();
        }
        io.leaveChunk();
        parents.push_back(state.parent);
        nodes.push_back(std::move(node));
    }
    io.leaveChunk();

    // Has to come before the links: a parent number too large would index past nodes, and a ring
    // of parents would become a ring of children.
    checkParents(parents);
    const std::size_t count = nodes.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Parents 0, 1, 1 make nodes 2 and 3 children of node 1. The plain pointers stay good when
        // the unique_ptrs move to the batch, as the nodes themselves do not move.
        if (parents[i] != 0)
            nodes[parents[i] - 1]->addChild(nodes[i].get());
    }
    for (QxPendingBoneBinding& binding : bindings) {
        if (rebaseBinding(binding, base, count))
            batch.boneBindings.push_back(std::move(binding));
    }
    for (QxPendingMemberCurves& record : memberCurves) {
        if (rebase(record.groupNumber, base, count))
            batch.memberCurves.push_back(std::move(record));
    }
    for (auto& node : nodes) {
        if (node->getKind() != 0) {
            batch.figures.push_back(std::make_unique<QxJointFigure>(*node));
            node->updateTransforms();
        }
        batch.groups.push_back(std::move(node));
    }
    // Set after the joint figures are in, so they are not counted: with 2 figures before and 3
    // joints the base is 5, and figure number 1 in a record is the next figure read, at index 5.
    batch.figureBase = batch.figures.size();
}
