// The groups chunk of the native file: node fields, joints, animation, bone
// data and member curves, and the reader's checks.

#include "document/QxGroupsChunk.h"
#include "document/QxWqzFileIO.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxTexture.h"
#include "tests/document/wqz_test_support.h"
#include "tests/figures/figure_test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using GroupsChunkWriter = std::function<void(QxWqzFileIO&)>;

// The file name is fixed, so a second call on the same folder writes to the same path. A test that
// needs two files side by side names the second one itself, as the round trip does with again.kme.
std::string groupsChunkWriteStream(const WqzTestFolder& folder, const GroupsChunkWriter& body) {
    const std::string path = folder.file("groups.kme");
    QxWqzFileIO w(true);
    w.beginWriting();
    body(w);
    w.finishWriting(path);
    return path;
}

// Reads the first top-level chunk of the file as a groups chunk.
void readGroups(const std::string& path, QxNativeReadBatch& batch) {
    QxWqzFileIO r(true);
    r.openForReading(path);
    QxChunkHeader header;
    // A failed ASSERT returns from this helper only, which is why it is void and fills the batch
    // by reference. The calling test still runs on, with whatever the batch holds by then.
    ASSERT_TRUE(r.readChunkHeader(header));
    ASSERT_EQ(header.tag, wqzChunkGroups);
    readGroupsChunk(r, header, batch);
}

// True only when the read throws QxException<int> with code 1. A read that succeeds, or one that
// throws another code, gives false; an exception of another type is not caught here and reaches
// the test.
bool readIsDamaged(const std::string& path) {
    QxNativeReadBatch batch;
    try {
        readGroups(path, batch);
    } catch (const QxException<int>& e) {
        return e.code() == 1;
    }
    return false;
}

// Small writers for hand-made records.
void chunk(QxWqzFileIO& w, std::uint16_t tag, const GroupsChunkWriter& body) {
    // The body runs between begin and end, so nested calls close the inner chunk before the outer
    // one, and everything a body writes lies inside its tag.
    w.beginChunk(tag);
    body(w);
    w.endChunk();
}
void u32Chunk(QxWqzFileIO& w, std::uint16_t tag, std::uint32_t v) {
    chunk(w, tag, [&](QxWqzFileIO& io) { io.writeUInt32(v); });
}
// No count goes in front of the values, so the number of floats shows only in the chunk's length.
// A list that is too short therefore makes a truncated record, as the damaged origin below does
// with two floats.
void floatsChunk(QxWqzFileIO& w, std::uint16_t tag, std::initializer_list<float> values) {
    chunk(w, tag, [&](QxWqzFileIO& io) {
        for (float v : values)
            io.writeFloat(v);
    });
}
void nameChunk(QxWqzFileIO& w, const std::u16string& name) {
    chunk(w, 0x4110, [&](QxWqzFileIO& io) { io.writeString(name); });
}
// A 0x4304-like curve body: degree 1 from (0, a) to (1, b), with a range
// when given.
void curveBody(QxWqzFileIO& w, float a, float b, const float* range) {
    u32Chunk(w, 0x5430, 1);
    // The point count comes first, then one 0x4328 chunk for each point, holding the pair
    // (parameter, value).
    chunk(w, 0x4320, [&](QxWqzFileIO& io) {
        io.writeUInt32(2);
        floatsChunk(io, 0x4328, {0.0f, a});
        floatsChunk(io, 0x4328, {1.0f, b});
    });
    // Four knots follow from two points and degree 1: 2 + 1 + 1. The doubled ends make the curve
    // start and stop at its end points.
    chunk(w, 0x5450, [&](QxWqzFileIO& io) {
        io.writeUInt32(4);
        for (float k : {0.0f, 0.0f, 1.0f, 1.0f})
            io.writeFloat(k);
    });
    // With a null range the 0x4330 chunk is left out altogether rather than written with default
    // values; the tests of carried ranges depend on that.
    if (range)
        floatsChunk(w, 0x4330, {range[0], range[1]});
}

// The in-memory counterpart of curveBody: the same knots and degree, with the value in y. Tests
// read it back through getControlPoints()[i].y.
std::unique_ptr<QxBSplineCurve> lineCurve(double a, double b) {
    return std::make_unique<QxBSplineCurve>(
        std::vector<double>{0, 0, 1, 1}, std::vector<Qx3DVector>{{0, a, 1}, {1, b, 1}}, 1, false);
}

// Numbers count from 1 in list order, so the first group is 1 and a parent record holding 1 names
// it. The figure positions stay empty; a test that writes member records has to add them.
QxNativeWriteContext numbered(const std::vector<QxGroupNode*>& groups) {
    QxNativeWriteContext context;
    for (std::size_t i = 0; i < groups.size(); ++i)
        context.groupNumbers[groups[i]] = static_cast<std::int32_t>(i + 1);
    return context;
}

// The tags of the sub-chunks of every node record of the file's groups chunk.
std::vector<std::vector<std::uint16_t>> nodeTags(const std::string& path) {
    // Walks the raw chunks instead of calling readGroupsChunk, so a field that the reader would
    // ignore or replace with a default still shows up. Only the direct sub-chunks of a record are
    // listed, in file order.
    std::vector<std::vector<std::uint16_t>> out;
    QxWqzFileIO r(true);
    r.openForReading(path);
    QxChunkHeader header;
    r.readChunkHeader(header);
    r.enterChunk(header);
    QxChunkHeader record;
    // The header read returns false at the end of the entered chunk, which ends this loop and, one
    // level down, the loop over the record's fields.
    while (r.readChunkHeader(record)) {
        r.enterChunk(record);
        out.emplace_back();
        QxChunkHeader sub;
        while (r.readChunkHeader(sub)) {
            out.back().push_back(sub.tag);
            // The payload has to be passed over, or its bytes would be read as the next header.
            r.skipChunk(sub);
        }
        // Goes back to the level of the groups chunk, so that the next header read is that of the
        // following record.
        r.leaveChunk();
    }
    return out;
}

} // namespace

// Goes round twice: the nodes are written, read and compared field by field, then the nodes that
// were read are written again and the two streams compared. The second pass also catches a change
// in fields that have no check of their own here.
TEST(GroupsChunk, JointTreeRoundTripsWithJointFiguresFirst) {
    WqzTestFolder folder;
    QxGroupNode root(u"体", 0);
    root.selectionLocked = true;
    root.metaballFusion = 2;
    QxGroupNode arm(u"腕", 2);
    arm.position = Qx3DPoint(1, 2, 3);
    // The axis is deliberately not of unit length, and the reference set next is perpendicular to
    // it. Nothing has to be projected or reset, so both must come back exactly as given.
    arm.setJointAxis(Qx3DPoint(0, 0, 2));
    arm.setJointReferenceDirection(Qx3DPoint(1, 0, 0));
    // Values such as 0.25 and 1.5 have exact binary forms, so the comparisons after reading hold
    // even where a number passes through a float.
    const double angle = 0.25;
    arm.setJointParameters(&angle);
    arm.limitsEnabled = true;
    arm.setJointParameterLimits(-1.5, 1.5, 0);
    arm.ikLocked = true;
    {
        std::vector<std::unique_ptr<QxBSplineCurve>> curves;
        curves.push_back(lineCurve(0.5, 2.0));
        arm.setAnimationCurves(std::move(curves), {3.0f}, {-3.0f});
    }
    QxGroupNode path(u"経路", 5);
    path.setMovePath(
        QxNurbsCurve({0, 0, 1, 1}, 1, {Qx4DPoint(0, 0, 0, 1), Qx4DPoint(4, 5, 6, 1)}, false));
    path.orientAlongPath = false;
    QxGroupNode free(u"自由", 6);
    free.limitsEnabled = true;
    // Each pair differs, from -1 and 1 up to -6 and 6, so a lost, repeated or swapped pair is
    // noticed.
    for (int i = 0; i < 6; ++i)
        free.setJointParameterLimits(-i - 1.0, i + 1.0, i);
    root.addChild(&arm);
    arm.addChild(&free);

    // The list order sets the numbers: root 1, arm 2, path 3, free 4. It is not the order of the
    // tree: the parent of free is arm, with the unrelated path between them.
    const std::vector<QxGroupNode*> groups{&root, &arm, &path, &free};
    const QxNativeWriteContext context = numbered(groups);
    const std::string path0 =
        groupsChunkWriteStream(folder, [&](QxWqzFileIO& w) { writeGroupsChunk(w, groups, context); });

    QxNativeReadBatch batch;
    readGroups(path0, batch);
    ASSERT_EQ(batch.groups.size(), 4u);
    // One joint figure per joint, listed before anything the figures chunk adds.
    ASSERT_EQ(batch.figures.size(), 3u);
    // The root is of kind 0 and gets no joint figure, so four nodes give three. Figures from the
    // figures chunk start at this index, and the positions in member records count from here.
    EXPECT_EQ(batch.figureBase, 3u);
    EXPECT_EQ(batch.figures[0]->getType(), kFigureJoint);
    // Joint figures follow the order of the groups without gaps: the root has none, so index 0
    // belongs to the arm, which is group index 1.
    EXPECT_EQ(batch.groups[1]->jointFigure, batch.figures[0].get());
    EXPECT_EQ(batch.groups[0]->jointFigure, nullptr);

    const QxGroupNode& r0 = *batch.groups[0];
    EXPECT_EQ(r0.name, u"体");
    EXPECT_TRUE(r0.selectionLocked);
    EXPECT_EQ(r0.metaballFusion, 2);
    EXPECT_EQ(r0.getParent(), nullptr);

    const QxGroupNode& a = *batch.groups[1];
    EXPECT_EQ(a.getKind(), 2);
    EXPECT_EQ(a.getParent(), batch.groups[0].get());
    EXPECT_EQ(batch.groups[3]->getParent(), &a);
    EXPECT_EQ(a.position, Qx3DPoint(1, 2, 3));
    EXPECT_EQ(a.axis, Qx3DPoint(0, 0, 2));
    EXPECT_EQ(a.referenceDirection, Qx3DPoint(1, 0, 0));
    EXPECT_DOUBLE_EQ(a.values[0], 0.25);
    EXPECT_TRUE(a.limitsEnabled);
    EXPECT_DOUBLE_EQ(a.lowerLimits[0], -1.5);
    EXPECT_DOUBLE_EQ(a.upperLimits[0], 1.5);
    EXPECT_TRUE(a.ikLocked);
    ASSERT_TRUE(a.isAnimated());
    const QxBSplineCurve* curve = nullptr;
    float maximum = 0;
    float minimum = 0;
    ASSERT_TRUE(a.getAnimationCurve(0, curve, maximum, minimum));
    ASSERT_EQ(curve->getControlPointCount(), 2u);
    EXPECT_DOUBLE_EQ(curve->getControlPoints()[1].y, 2.0);
    EXPECT_EQ(curve->getKnotVector(), (std::vector<double>{0, 0, 1, 1}));

    const QxGroupNode& p = *batch.groups[2];
    ASSERT_NE(p.movePath, nullptr);
    ASSERT_EQ(p.movePath->getControlPointCount(), 2u);
    EXPECT_DOUBLE_EQ(p.movePath->getControlPoints()[1].y, 5.0);
    EXPECT_FALSE(p.orientAlongPath);

    // A free move-rotate joint keeps all six limit pairs.
    const QxGroupNode& f = *batch.groups[3];
    ASSERT_EQ(f.lowerLimits.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(f.lowerLimits[i], -i - 1.0);
        EXPECT_DOUBLE_EQ(f.upperLimits[i], i + 1.0);
    }

    // Written again, the nodes read give the same chunk.
    std::vector<QxGroupNode*> again;
    // These are borrowed pointers. The batch still owns the nodes and has to outlive the second
    // write.
    for (const auto& node : batch.groups)
        again.push_back(node.get());
    const std::string path1 = folder.file("again.kme");
    QxWqzFileIO w(true);
    w.beginWriting();
    writeGroupsChunk(w, again, numbered(again));
    w.finishWriting(path1);
    // The comparison is made on the container's blocks, not on the raw bytes of the files, and
    // each file is expected to have exactly one block.
    const auto first = containerBlocks(readWholeFile(path0));
    const auto second = containerBlocks(readWholeFile(path1));
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    std::size_t differ = 0;
    // Finds the offset of the first difference for the failure message. If the first stream is
    // merely the beginning of the second, say 100 bytes against 120, the scan stops at 100 and the
    // offset check passes; only the size check after it then fails.
    while (differ < first[0].size() && differ < second[0].size() &&
           first[0][differ] == second[0][differ])
        ++differ;
    EXPECT_EQ(differ, first[0].size()) << "streams differ from offset " << differ;
    EXPECT_EQ(first[0].size(), second[0].size());
}

TEST(GroupsChunk, WritesOnlyTheFieldsANodeHas) {
    WqzTestFolder folder;
    QxGroupNode parent(u"親", 0);
    QxGroupNode child(u"子", 0);
    parent.addChild(&child);
    QxGroupNode bone(u"骨", 1);
    bone.isBone = true;
    QxGroupNode free(u"自由", 6);
    free.limitsEnabled = true;
    const std::vector<QxGroupNode*> groups{&parent, &child, &bone, &free};
    const std::string path =
        groupsChunkWriteStream(folder, [&](QxWqzFileIO& w) { writeGroupsChunk(w, groups, numbered(groups)); });
    const auto tags = nodeTags(path);
    ASSERT_EQ(tags.size(), 4u);
    using T = std::vector<std::uint16_t>;
    // A plain node has just these three fields, which every record here starts with.
    EXPECT_EQ(tags[0], (T{0x4110, 0x4120, 0x4128}));
    // 0x4130 holds the parent's number and appears only on the node that has a parent.
    EXPECT_EQ(tags[1], (T{0x4110, 0x4120, 0x4128, 0x4130}));
    // A bone without written members: 0x4200 holds 0x4210 only.
    EXPECT_EQ(tags[2], (T{0x4110, 0x4120, 0x4128, 0x4140, 0x4150, 0x4160, 0x4170, 0x4181, 0x4200}));
    // The five joint fields from 0x4140 to 0x4181 are the same as the bone's. 0x4191 follows
    // because limits were enabled on this joint, which was not done for the bone.
    EXPECT_EQ(tags[3], (T{0x4110, 0x4120, 0x4128, 0x4140, 0x4150, 0x4160, 0x4170, 0x4181, 0x4191}));
}

TEST(GroupsChunk, ReferenceDirectionIsMadePerpendicularOrReset) {
    struct Case {
        Qx3DPoint axis, reference, expectedAxis, expectedReference;
    };
    // In the projected case (1,0,1) loses its part along the axis (1,0,0) and leaves (0,0,1),
    // which is then stretched back to the original length, the square root of 2.
    const double s = std::sqrt(2.0);
    // When both directions lie on one line, projection leaves nothing to scale. Axis and reference
    // are then both replaced by the fixed pair (1,0,0) and (0,0,1), so the joint's own axis is
    // lost as well.
    const Case cases[] = {
        {{0, 0, 2}, {0, 0, 3}, {1, 0, 0}, {0, 0, 1}},  // parallel
        {{0, 2, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, // antiparallel
        {{1, 0, 0}, {1, 0, 1}, {1, 0, 0}, {0, 0, s}},  // projected, length kept
    };
    for (const Case& c : cases) {
        WqzTestFolder folder;
        QxGroupNode node(u"J", 2);
        node.setJointAxis(c.axis);
        node.setJointReferenceDirection(c.reference);
        const std::vector<QxGroupNode*> groups{&node};
        const std::string path = groupsChunkWriteStream(
            folder, [&](QxWqzFileIO& w) { writeGroupsChunk(w, groups, numbered(groups)); });
        QxNativeReadBatch batch;
        readGroups(path, batch);
        const QxGroupNode& n = *batch.groups[0];
        EXPECT_NEAR(n.axis.x, c.expectedAxis.x, 1e-6);
        EXPECT_NEAR(n.axis.y, c.expectedAxis.y, 1e-6);
        EXPECT_NEAR(n.axis.z, c.expectedAxis.z, 1e-6);
        EXPECT_NEAR(n.referenceDirection.x, c.expectedReference.x, 1e-6);
        EXPECT_NEAR(n.referenceDirection.y, c.expectedReference.y, 1e-6);
        EXPECT_NEAR(n.referenceDirection.z, c.expectedReference.z, 1e-6);
    }
}

// The records are made by hand with 0x4300, whose two curves have tags of their own, 0x4301 and
// 0x4302, and no count in front. The joint's kind decides how many of them are kept.
TEST(GroupsChunk, OlderAnimationGivesTheKindsFirstParameters) {
    struct Case {
        int kind;
        std::size_t curves;
        bool secondAnimated;
    };
    // Kind 4 keeps both curves. Kind 2 has one parameter, so the curve in 0x4302 is dropped
    // without failing the read.
    for (const Case c : {Case{4, 2, true}, Case{2, 1, false}}) {
        WqzTestFolder folder;
        const float range0[2] = {-2, 2};
        const std::string path = groupsChunkWriteStream(folder, [&](QxWqzFileIO& w) {
            chunk(w, 0x4000, [&](QxWqzFileIO& io) {
                chunk(io, 0x4100, [&](QxWqzFileIO& n) {
                    nameChunk(n, u"旧");
                    u32Chunk(n, 0x4140, static_cast<std::uint32_t>(c.kind));
                    chunk(n, 0x4300, [&](QxWqzFileIO& a) {
                        chunk(a, 0x4301, [&](QxWqzFileIO& k) { curveBody(k, 0, 1, range0); });
                        chunk(a, 0x4302,
                              [&](QxWqzFileIO& k) { curveBody(k, 0.5f, 1.5f, nullptr); });
                    });
                });
            });
        });
        QxNativeReadBatch batch;
        readGroups(path, batch);
        const QxGroupNode& n = *batch.groups[0];
        ASSERT_EQ(n.animationCurves.size(), c.curves) << c.kind;
        EXPECT_EQ(n.animationCurves[0]->getControlPointCount(), 2u);
        EXPECT_FLOAT_EQ(n.displayMin[0], -2.0f);
        // For kind 2 there is one curve only, so index 1 would be out of range.
        if (c.secondAnimated) {
            EXPECT_DOUBLE_EQ(n.animationCurves[1]->getControlPoints()[0].y, 0.5);
            // No range of its own: the one of the curve before it.
            EXPECT_FLOAT_EQ(n.displayMin[1], -2.0f);
            EXPECT_FLOAT_EQ(n.displayMax[1], 2.0f);
        }
    }
}

// Here the curves are in the counted form: 0x4303 holds the number of curves, then one 0x4304
// chunk for each. The second has no 0x4330 and must show -7 to 9, the range of the first.
TEST(GroupsChunk, AnimationRangeIsCarriedToRecordsWithoutOne) {
    WqzTestFolder folder;
    const float range[2] = {-7, 9};
    const std::string path = groupsChunkWriteStream(folder, [&](QxWqzFileIO& w) {
        chunk(w, 0x4000, [&](QxWqzFileIO& io) {
            chunk(io, 0x4100, [&](QxWqzFileIO& n) {
                u32Chunk(n, 0x4140, 4);
                chunk(n, 0x4303, [&](QxWqzFileIO& a) {
                    a.writeUInt32(2);
                    chunk(a, 0x4304, [&](QxWqzFileIO& k) { curveBody(k, 0, 1, range); });
                    chunk(a, 0x4304, [&](QxWqzFileIO& k) { curveBody(k, 1, 0, nullptr); });
                });
            });
        });
    });
    QxNativeReadBatch batch;
    readGroups(path, batch);
    const QxGroupNode& n = *batch.groups[0];
    ASSERT_EQ(n.animationCurves.size(), 2u);
    EXPECT_FLOAT_EQ(n.displayMin[1], -7.0f);
    EXPECT_FLOAT_EQ(n.displayMax[1], 9.0f);
}

TEST(GroupsChunk, DamagedNodeRecordsFailTheRead) {
    // Each writes the records of one groups chunk.
    const std::pair<const char*, GroupsChunkWriter> cases[] = {
        {"parent beyond the nodes",
         [](QxWqzFileIO& io) {
             // There is one node, so 1 is the only valid number and 2 is just past the end.
             chunk(io, 0x4100, [](QxWqzFileIO& n) { u32Chunk(n, 0x4130, 2); });
         }},
        {"node is its own parent",
         [](QxWqzFileIO& io) {
             chunk(io, 0x4100, [](QxWqzFileIO& n) { u32Chunk(n, 0x4130, 1); });
         }},
        {"two nodes parent each other",
         [](QxWqzFileIO& io) {
             // This makes a ring of three nodes: 1 names 3, 3 names 2 and 2 names 1. Each number
             // is valid by itself and no node names itself, so the loop shows only when the chain
             // of parents is followed.
             chunk(io, 0x4100, [](QxWqzFileIO& n) { u32Chunk(n, 0x4130, 3); });
             chunk(io, 0x4100, [](QxWqzFileIO& n) { u32Chunk(n, 0x4130, 1); });
             chunk(io, 0x4100, [](QxWqzFileIO& n) { u32Chunk(n, 0x4130, 2); });
         }},
        {"unknown joint kind",
         [](QxWqzFileIO& io) {
             // The highest kind used in these tests is 6, the free move-rotate joint; 7 is the
             // next number.
             chunk(io, 0x4100, [](QxWqzFileIO& n) { u32Chunk(n, 0x4140, 7); });
         }},
        {"parameter count beyond the chunk",
         [](QxWqzFileIO& io) {
             chunk(io, 0x4100, [](QxWqzFileIO& n) {
                 u32Chunk(n, 0x4140, 6);
                 // The chunk ends right after this count, so none of the promised values are
                 // there.
                 u32Chunk(n, 0x4181, 0x7FFFFFFF);
             });
         }},
        {"truncated origin",
         [](QxWqzFileIO& io) {
             chunk(io, 0x4100, [](QxWqzFileIO& n) {
                 u32Chunk(n, 0x4140, 1);
                 // Two floats are 8 bytes, while an origin of three coordinates needs 12.
                 floatsChunk(n, 0x4150, {1, 2});
             });
         }},
        {"joint-matrix count beyond the chunk",
         [](QxWqzFileIO& io) {
             chunk(io, 0x4100, [](QxWqzFileIO& n) {
                 u32Chunk(n, 0x4140, 1);
                 chunk(n, 0x4200, [](QxWqzFileIO& b) {
                     chunk(b, 0x4220, [](QxWqzFileIO& m) {
                         chunk(m, 0x4230, [](QxWqzFileIO& e) {
                             e.writeUInt32(1);
                             // The largest 32-bit count, or -1 if taken as signed, again with
                             // nothing behind it. It lies four chunks deep in the record, so the
                             // failure has to travel out through each level.
                             u32Chunk(e, 0x4238, 0xFFFFFFFF);
                         });
                     });
                 });
             });
         }},
    };
    for (const auto& [name, records] : cases) {
        WqzTestFolder folder;
        const std::string path =
            groupsChunkWriteStream(folder, [&](QxWqzFileIO& w) { chunk(w, 0x4000, records); });
        // It is not enough that the read throws: the code has to be 1, as readIsDamaged demands.
        EXPECT_TRUE(readIsDamaged(path)) << name;
    }
}

namespace {

// A bone joint with one member figure of three points: bone data naming the
// bone and a second joint, and a member curve on element 2.
struct BoneScene {
    QxGroupNode bone{u"骨", 1};
    QxGroupNode other{u"他", 2};
    // Three points, which is why the bone data and the curve list built below have three entries
    // each.
    CoreTestFigure member{corePoints(3)};

    BoneScene() {
        bone.isBone = true;
        bone.originWeight = 0.25f;
        bone.tipWeight = 0.75f;
        auto bones = std::make_unique<QxBoneData>();
        auto single = std::make_unique<QxControlPointBone>();
        single->resize(1);
        single->setBone(0, &bone, 1.0);
        bones->push_back(std::move(single));
        // The second point is shared: two joints at 0.5 each, adding up to 1, and a rest position
        // of its own.
        auto pair = std::make_unique<QxControlPointBone>();
        pair->setRestPosition(Qx3DPoint(1, 2, 3));
        pair->resize(2);
        pair->setBone(0, &bone, 0.5);
        pair->setBone(1, &other, 0.5);
        bones->push_back(std::move(pair));
        // The third point has no binding. This null is not restored as null: after reading, the
        // entry exists with a count of 0.
        bones->push_back(nullptr);
        QxJointMatrixMap matrices;
        matrices[&bone] = identityJointMatrix;
        QxJointMatrix moved = identityJointMatrix;
        // One changed element tells the second joint's matrix from the identity of the first, so a
        // mix-up of the two joints shows in the check for 10.
        moved[3] = 10;
        matrices[&other] = moved;
        bone.addMemberWithBoneData(&member, std::move(bones), std::move(matrices));
        // The entry exists only once the member has been added, so the curves are attached to it
        // afterwards. Only slot 1 of the three is filled.
        QxMemberEntry* entry = nullptr;
        bone.findMemberEntry(entry, &member);
        entry->controlPointPaths = std::make_unique<QxControlPointPaths>(3);
        (*entry->controlPointPaths)[1] = std::make_unique<QxNurbsCurve>(
            std::vector<double>{0, 0, 1, 1}, 1,
            std::vector<Qx4DPoint>{Qx4DPoint(0, 0, 0, 1), Qx4DPoint(0, 0, 1, 1)}, false);
    }

    // This order makes the bone number 1 and the other joint number 2. The pointers lead into this
    // scene, which must outlive their use.
    std::vector<QxGroupNode*> groups() { return {&bone, &other}; }
};

// Reads the groups of `path`, then appends the figures the figures chunk
// would have read (members of the groups their records name) and installs.
void readAndInstall(const std::string& path, QxNativeReadBatch& batch,
                    const std::vector<int>& memberGroupNumbers) {
    // The groups have to be read first: this creates the nodes that the figures join and puts the
    // joint figures at the front of the batch.
    readGroups(path, batch);
    // One figure is made for each list entry. The entry is a group number counted from 1, and 0
    // leaves the figure in no group.
    for (int g : memberGroupNumbers) {
        auto figure = std::make_unique<CoreTestFigure>(corePoints(3));
        if (g != 0)
            batch.groups[static_cast<std::size_t>(g) - 1]->addMember(figure.get(), false);
        // The group was given a plain pointer before this move, because the local pointer is null
        // afterwards. The batch is the owner.
        batch.figures.push_back(std::move(figure));
    }
    // Has to come last. The pending records name their figure by position and apply only to a
    // member of the group, so figures and memberships must be in place by now.
    installPendingMemberRecords(batch);
}

} // namespace

TEST(GroupsChunk, BoneBindingAndMemberCurvesAreInstalledOnTheirFigure) {
    WqzTestFolder folder;
    BoneScene scene;
    QxNativeWriteContext context = numbered(scene.groups());
    // The member is the second written figure.
    context.figurePositions[&scene.member] = 1;
    const std::string path =
        groupsChunkWriteStream(folder, [&](QxWqzFileIO& w) { writeGroupsChunk(w, scene.groups(), context); });

    QxNativeReadBatch batch;
    // The first figure is in no group and the second is in the bone's. That matches the written
    // position 1, found at figureBase + 1; an install that ignored the position would go to the
    // wrong figure.
    readAndInstall(path, batch, {0, 1});
    const QxGroupNode& bone = *batch.groups[0];
    const QxGroupNode& other = *batch.groups[1];
    EXPECT_TRUE(bone.isBone);
    EXPECT_FLOAT_EQ(bone.tipWeight, 0.75f);
    QxModelFigure* member = batch.figures[batch.figureBase + 1].get();
    QxMemberEntry* entry = nullptr;
    ASSERT_TRUE(bone.findMemberEntry(entry, member));
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->boneData, nullptr);
    ASSERT_EQ(entry->boneData->size(), 3u);
    QxGroupNode* joint = nullptr;
    double weight = 0;
    const QxControlPointBone& first = *(*entry->boneData)[0];
    ASSERT_EQ(first.getCount(), 1u);
    first.getBone(0, joint, weight);
    // The joint must be the node made by this read, not the one in the scene that was written;
    // pointers are restored through the group numbers.
    EXPECT_EQ(joint, &bone);
    EXPECT_EQ(weight, 1.0);
    const QxControlPointBone& second = *(*entry->boneData)[1];
    ASSERT_EQ(second.getCount(), 2u);
    EXPECT_EQ(second.getRestPosition(), Qx3DPoint(1, 2, 3));
    second.getBone(1, joint, weight);
    EXPECT_EQ(joint, &other);
    EXPECT_EQ(weight, 0.5);
    EXPECT_EQ((*entry->boneData)[2]->getCount(), 0u);
    ASSERT_EQ(entry->jointMatrices.size(), 2u);
    // The map is keyed by non-const node pointers, hence the cast for the lookup.
    EXPECT_EQ(entry->jointMatrices.at(const_cast<QxGroupNode*>(&other))[3], 10.0);
    // The member curve sits at its element, the others are empty.
    ASSERT_NE(entry->controlPointPaths, nullptr);
    ASSERT_EQ(entry->controlPointPaths->size(), 3u);
    EXPECT_EQ((*entry->controlPointPaths)[0], nullptr);
    ASSERT_NE((*entry->controlPointPaths)[1], nullptr);
    EXPECT_DOUBLE_EQ((*entry->controlPointPaths)[1]->getControlPoints()[1].z, 1.0);
}

TEST(GroupsChunk, RecordsNamingMissingFiguresOrJointsAreDropped) {
    struct Case {
        const char* name;
        std::int32_t figurePosition;
        bool numberOther;         // the second joint gets a group number
        std::int32_t otherNumber; // its number when it has one
        std::vector<int> members; // group of each figure read after the groups
        bool bindingInstalled;
        bool curvesInstalled;
    };
    // The binding needs both its figure and all its joints, while a curve names no joint and needs
    // the figure only. An unknown joint therefore drops the binding and keeps the curves; a figure
    // that is not there, or sits in another group, drops both. In the first case two figures are
    // read, so position 4 does not exist.
    const Case cases[] = {
        {"figure beyond the figures read", 4, true, 2, {1, 1}, false, false},
        {"joint without a number", 0, false, 0, {1}, false, true},
        {"joint beyond the chunk", 0, true, 9, {1}, false, true},
        {"figure in another group", 0, true, 2, {2}, false, false},
        {"everything in place", 0, true, 2, {1}, true, true},
    };
    for (const Case& c : cases) {
        WqzTestFolder folder;
        BoneScene scene;
        QxNativeWriteContext context;
        context.groupNumbers[&scene.bone] = 1;
        if (c.numberOther)
            context.groupNumbers[&scene.other] = c.otherNumber;
        context.figurePositions[&scene.member] = c.figurePosition;
        const std::string path = groupsChunkWriteStream(
            folder, [&](QxWqzFileIO& w) { writeGroupsChunk(w, scene.groups(), context); });
        QxNativeReadBatch batch;
        readAndInstall(path, batch, c.members);
        const QxGroupNode& bone = *batch.groups[0];
        QxMemberEntry* entry = nullptr;
        bool binding = false;
        bool curves = false;
        // Starts behind the joint figures and looks at all the others, so data installed on a
        // wrong figure of the bone's group would be counted too.
        for (std::size_t i = batch.figureBase; i < batch.figures.size(); ++i) {
            // The call may succeed and still give a null entry, so both are tested before the
            // entry is used.
            if (bone.findMemberEntry(entry, batch.figures[i].get()) && entry) {
                binding = binding || entry->boneData != nullptr;
                curves = curves || entry->controlPointPaths != nullptr;
            }
        }
        EXPECT_EQ(binding, c.bindingInstalled) << c.name;
        EXPECT_EQ(curves, c.curvesInstalled) << c.name;
    }
}
