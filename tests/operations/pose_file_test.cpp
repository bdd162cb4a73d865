// The pose file: its bytes, the round trip, what the reader skips and what
// it takes for damage, and a failed save that leaves the old file whole.

#include "figures/groups/QxGroupNode.h"
#include "operations/QxPoseFile.h"
#include "tests/document/wqz_test_support.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using PoseBytes = std::vector<unsigned char>;
using PoseNodes = std::vector<std::unique_ptr<QxGroupNode>>;

// Builds files chunk by chunk for the reader's cases.
class PoseBytesBuilder {
public:
    // Every builder starts with the five header bytes, so a case adds chunks alone.
    PoseBytesBuilder() { bytes = {0x50, 0x4F, 0x53, 0x45, 0x1A}; }
    // Writes the low byte first whatever the host's byte order: u16(0x0110) appends 0x10, then
    // 0x01. u32 keeps the same order.
    PoseBytesBuilder& u16(std::uint16_t v) {
        bytes.push_back(static_cast<unsigned char>(v));
        bytes.push_back(static_cast<unsigned char>(v >> 8));
        return *this;
    }
    PoseBytesBuilder& u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
        return *this;
    }
    // Copies the float's bit pattern instead of converting its value, then sends it through u32 so
    // that floats get the same byte order as integers.
    PoseBytesBuilder& f32(float v) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, 4);
        return u32(bits);
    }
    // A chunk around the bytes `inner` adds.
    template <class F> PoseBytesBuilder& chunk(std::uint16_t tag, F inner) {
        u16(tag);
        // Kept as an index because inner appends to the vector, which may move its storage. Each
        // nested chunk keeps its own index, so chunks can nest.
        const std::size_t at = bytes.size();
        u32(0);
        inner(*this);
        // The length counts the payload alone, without the tag and the four length bytes. With the
        // tag at offset 0 and one u32 inside, at is 2, the size becomes 10 and the length is 10 -
        // 2 - 4 = 4.
        const auto length = static_cast<std::uint32_t>(bytes.size() - at - 4);
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(length >> (8 * i));
        return *this;
    }
    PoseBytesBuilder& name(const std::u16string& text) {
        return chunk(0x0110, [&](PoseBytesBuilder& b) {
            // The byte length includes the closing zero unit: u"top" gives 2 * (3 + 1) = 8. The
            // leading 1 is the marker that the "name marker" case changes to 2.
            b.u16(1).u32(static_cast<std::uint32_t>(2 * (text.size() + 1)));
            for (const char16_t c : text)
                b.u16(static_cast<std::uint16_t>(c));
            b.u16(0);
        });
    }
    PoseBytesBuilder& i32Chunk(std::uint16_t tag, std::int32_t v) {
        return chunk(tag, [v](PoseBytesBuilder& b) { b.u32(static_cast<std::uint32_t>(v)); });
    }
    // The node count chunk, which bounds the nodes read.
    PoseBytesBuilder& counted(std::int32_t n) { return i32Chunk(0x0011, n); }
    PoseBytes bytes;
};

// A node chunk: name, optional parent, kind and one value.
PoseBytesBuilder& poseNode(PoseBytesBuilder& b, const std::u16string& name, int kind, int parent,
                           float value = 0.5f) {
    return b.chunk(0x0100, [&](PoseBytesBuilder& n) {
        n.name(name);
        // Parents are numbered from 1 in the order of the node chunks, so 0 is free to mean no
        // parent, and the chunk is then left out.
        if (parent != 0)
            n.i32Chunk(0x0120, parent);
        n.i32Chunk(0x0130, kind);
        if (kind != 0)
            n.chunk(0x0141, [value](PoseBytesBuilder& v) { v.u32(1).f32(value); });
    });
}

class PoseFileTest : public ::testing::Test {
protected:
    // top (group) > arm (rotate 0.1) > hand (free rotation 0.25, -0.5);
    // top > leg (move 2).
    PoseFileTest() : top(u"top", 0), arm(u"arm", 2), hand(u"hand", 4), leg(u"leg", 1) {
        link(&top, &arm);
        link(&arm, &hand);
        link(&top, &leg);
        const double a = 0.1;
        arm.setJointParameters(&a);
        // setJointParameters gets a bare pointer without a length, so the array must hold as many
        // values as the joint's kind takes, two for kind 4.
        const double h[2] = {0.25, -0.5};
        hand.setJointParameters(h);
        const double l = 2.0;
        leg.setJointParameters(&l);
    }
    static void link(QxGroupNode* parent, QxGroupNode* child) {
        parent->addChild(child);
        child->setParent(parent);
    }
    static const QxGroupNode* findNode(const PoseNodes& nodes, const std::u16string& name) {
        for (const auto& node : nodes)
            if (node->name == name)
                return node.get();
        return nullptr;
    }

    WqzTestFolder folder;
    QxGroupNode top;
    QxGroupNode arm;
    QxGroupNode hand;
    QxGroupNode leg;
};

TEST_F(PoseFileTest, BytesStartWithTheHeaderVersionAndCountAndAGroupHasNoValues) {
    const PoseBytes bytes = QxPoseFile::encode(top);
    PoseBytesBuilder expected;
    expected.i32Chunk(0x0010, 1).i32Chunk(0x0011, 4);
    // The saved group first, without parent and values.
    expected.chunk(0x0100, [](PoseBytesBuilder& n) { n.name(u"top").i32Chunk(0x0130, 0); });
    // Checked first because the range below would run past the end of a shorter result. Comparing
    // this prefix on its own tells a wrong header or first node from a wrong descendant.
    ASSERT_GE(bytes.size(), expected.bytes.size());
    EXPECT_EQ(PoseBytes(bytes.begin(), bytes.begin() + static_cast<long>(expected.bytes.size())),
              expected.bytes);
    // Then the descendants, the last child's subtree first.
    poseNode(expected, u"leg", 1, 1, 2.0f);
    poseNode(expected, u"arm", 2, 1, 0.1f);
    // Written out here since poseNode emits a single value. The file order is top, leg, arm, hand,
    // so parent 3 is arm.
    expected.chunk(0x0100, [](PoseBytesBuilder& n) {
        n.name(u"hand").i32Chunk(0x0120, 3).i32Chunk(0x0130, 4);
        n.chunk(0x0141, [](PoseBytesBuilder& v) { v.u32(2).f32(0.25f).f32(-0.5f); });
    });
    EXPECT_EQ(bytes, expected.bytes);
}

TEST_F(PoseFileTest, RoundTripKeepsTreeKindsAndSinglePrecisionValues) {
    const std::string path = folder.file("pose.kps");
    ASSERT_TRUE(QxPoseFile::write(path, top));
    PoseNodes nodes;
    ASSERT_EQ(QxPoseFile::read(path, nodes), QxPoseFile::readOk);
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes[0]->name, u"top");
    EXPECT_EQ(nodes[0]->getParent(), nullptr);
    const QxGroupNode* readArm = findNode(nodes, u"arm");
    const QxGroupNode* readHand = findNode(nodes, u"hand");
    ASSERT_NE(readArm, nullptr);
    ASSERT_NE(readHand, nullptr);
    EXPECT_EQ(readArm->getParent(), nodes[0].get());
    EXPECT_EQ(readHand->getParent(), readArm);
    EXPECT_EQ(readHand->getKind(), 4);
    // 0.1 comes back as the nearest float.
    EXPECT_EQ(readArm->values.at(0), static_cast<double>(0.1f));
    EXPECT_NE(readArm->values.at(0), 0.1);
    // 0.25 and -0.5 have exact float forms, so they come back unchanged, unlike 0.1.
    EXPECT_EQ(readHand->values, (std::vector<double>{0.25, -0.5}));
    // Nothing but the pose file may remain in the folder after a successful write.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"pose.kps"});
}

TEST_F(PoseFileTest, UnknownChunksAreSkippedAndAPairChunkSetsTwoValues) {
    PoseBytesBuilder b;
    // The unknown payload is 4 + 4 + 2 = 10 bytes, and the reader can reach the next chunk just by
    // following that length.
    b.i32Chunk(0x0010, 1).counted(1).chunk(0x7777, [](PoseBytesBuilder& x) { x.u32(9).u32(9).u16(3); });
    b.chunk(0x0100, [](PoseBytesBuilder& n) {
        n.chunk(0x0555, [](PoseBytesBuilder& x) { x.u16(1); });
        n.name(u"free").i32Chunk(0x0130, 4);
        // This chunk holds its two floats directly, while 0x0141 puts a count before its values.
        n.chunk(0x0140, [](PoseBytesBuilder& v) { v.f32(1.5f).f32(-2.0f); });
    });
    PoseNodes nodes;
    ASSERT_EQ(QxPoseFile::decode(b.bytes, nodes), QxPoseFile::readOk);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0]->name, u"free");
    EXPECT_EQ(nodes[0]->values, (std::vector<double>{1.5, -2.0}));
}

TEST_F(PoseFileTest, DamagedFilesGiveNoNodes) {
    struct Case {
        const char* what;
        PoseBytes bytes;
    };
    std::vector<Case> cases;
    {
        PoseBytesBuilder b;
        b.bytes[3] = 'X';
        cases.push_back({"header", b.bytes});
    }
    {
        PoseBytesBuilder b;
        b.counted(1).chunk(0x0100, [](PoseBytesBuilder& n) {
            // At 4 bytes each, 0x7FFFFFFF values would need 8,589,934,588 bytes, and the chunk
            // holds none. A size computed in 32 bits would wrap around.
            n.i32Chunk(0x0130, 2).chunk(0x0141, [](PoseBytesBuilder& v) { v.u32(0x7FFFFFFF); });
        });
        cases.push_back({"huge value count", b.bytes});
    }
    {
        PoseBytesBuilder b;
        b.counted(1).chunk(0x0100, [](PoseBytesBuilder& n) {
            // Three values need 12 bytes, but 4 follow the count.
            n.i32Chunk(0x0130, 2).chunk(0x0141, [](PoseBytesBuilder& v) { v.u32(3).f32(1); });
        });
        cases.push_back({"values beyond their chunk", b.bytes});
    }
    // With two nodes, -1 and 3 lie outside the valid numbers 1 to 2. The entry 1 selects the
    // own-parent case, in which b, node 2, names 2.
    for (const int parent : {-1, 3, 1}) {
        PoseBytesBuilder b;
        poseNode(b.counted(2), u"a", 2, parent == 1 ? 0 : 0);
        poseNode(b, u"b", 2, parent == 1 ? 2 : parent);
        cases.push_back({parent == 1 ? "own parent" : "parent outside", b.bytes});
    }
    {
        PoseBytesBuilder b;
        // a names b and b names a. Both numbers are in range, so a range check alone would let
        // this file through.
        poseNode(b.counted(2), u"a", 2, 2);
        poseNode(b, u"b", 2, 1);
        cases.push_back({"cycle", b.bytes});
    }
    {
        PoseBytesBuilder b;
        b.counted(1).chunk(0x0100, [](PoseBytesBuilder& n) {
            n.chunk(0x0110, [](PoseBytesBuilder& s) { s.u16(1).u32(1000).u16('a'); });
        });
        cases.push_back({"name beyond its chunk", b.bytes});
    }
    {
        PoseBytesBuilder b;
        b.counted(1).chunk(0x0100, [](PoseBytesBuilder& n) {
            // Apart from the marker 2 this is a well-formed empty name: 2 bytes, holding the
            // closing zero.
            n.chunk(0x0110, [](PoseBytesBuilder& s) { s.u16(2).u32(2).u16(0); });
        });
        cases.push_back({"name marker", b.bytes});
    }
    {
        PoseBytesBuilder b;
        poseNode(b.counted(1), u"a", 9, 0);
        cases.push_back({"kind", b.bytes});
    }
    {
        // Every cut inside a valid file's node chunks.
        const PoseBytes whole = QxPoseFile::encode(top);
        // The cut at 3 falls inside the five header bytes. The version and count chunks take 10
        // bytes each, so 24 is one byte short of the count chunk's end at 25. The last cut leaves
        // one byte of hand's second value.
        for (std::size_t cut : {std::size_t{3}, std::size_t{24}, whole.size() - 3}) {
            cases.push_back({"truncated", PoseBytes(whole.begin(), whole.begin() + long(cut))});
        }
    }
    {
        // More nodes than the count says, nodes before any count, a count
        // the file cannot hold and a second count.
        PoseBytesBuilder more;
        poseNode(poseNode(more.counted(1), u"a", 2, 0), u"b", 2, 1);
        cases.push_back({"nodes beyond the count", more.bytes});
        PoseBytesBuilder none;
        poseNode(none, u"a", 2, 0);
        cases.push_back({"no count", none.bytes});
        PoseBytesBuilder huge;
        poseNode(huge.counted(0x7FFFFFFF), u"a", 2, 0);
        cases.push_back({"a count beyond the file", huge.bytes});
        PoseBytesBuilder negative;
        poseNode(negative.counted(-1), u"a", 2, 0);
        cases.push_back({"a negative count", negative.bytes});
        PoseBytesBuilder twice;
        poseNode(twice.counted(1).counted(2), u"a", 2, 0);
        cases.push_back({"two counts", twice.bytes});
    }
    for (const Case& c : cases) {
        PoseNodes nodes;
        EXPECT_EQ(QxPoseFile::decode(c.bytes, nodes), QxPoseFile::damaged) << c.what;
        EXPECT_TRUE(nodes.empty()) << c.what;
    }
}

TEST_F(PoseFileTest, LongChainsAndManyEmptyNodesAreCheckedInOnePass) {
    // A chain of 20,000 nodes, each the parent of the next, and one closed
    // into a loop; and a file of 20,000 empty node chunks whose count says 1,
    // refused before any node is made.
    constexpr int kChain = 20'000;
    PoseBytesBuilder chain;
    chain.counted(kChain);
    for (int i = 0; i < kChain; ++i)
        chain.chunk(0x0100, [i](PoseBytesBuilder& n) {
            // Chunk i is node number i + 1, so parent i is the node just before it, and the first
            // gets none. Name and kind are left out, which the reader accepts.
            if (i > 0)
                n.i32Chunk(0x0120, i);
        });
    PoseNodes nodes;
    ASSERT_EQ(QxPoseFile::decode(chain.bytes, nodes), QxPoseFile::readOk);
    ASSERT_EQ(nodes.size(), static_cast<std::size_t>(kChain));
    EXPECT_EQ(nodes.back()->getParent(), nodes[kChain - 2].get());
    // The first node's parent is the last: one loop through all.
    PoseBytesBuilder loop;
    loop.counted(kChain);
    for (int i = 0; i < kChain; ++i)
        loop.chunk(0x0100, [i](PoseBytesBuilder& n) { n.i32Chunk(0x0120, i == 0 ? kChain : i); });
    // nodes still holds the 20,000 nodes of the chain, so the check after this also shows that a
    // refused file empties the list.
    EXPECT_EQ(QxPoseFile::decode(loop.bytes, nodes), QxPoseFile::damaged);
    EXPECT_TRUE(nodes.empty());

    PoseBytesBuilder empty;
    empty.counted(1);
    for (int i = 0; i < kChain; ++i)
        empty.chunk(0x0100, [](PoseBytesBuilder&) {});
    EXPECT_EQ(QxPoseFile::decode(empty.bytes, nodes), QxPoseFile::damaged);
    EXPECT_TRUE(nodes.empty());
}

TEST_F(PoseFileTest, MissingFileCannotBeOpened) {
    PoseNodes nodes;
    EXPECT_EQ(QxPoseFile::read(folder.file("none.kps"), nodes), QxPoseFile::cannotOpen);
    EXPECT_TRUE(nodes.empty());
}

TEST_F(PoseFileTest, FailedWriteReportsItAndLeavesTheOldFileWhole) {
    const std::string path = folder.file("old.kps");
    {
        std::ofstream old(path, std::ios::binary);
        old << "the old file";
    }
    // Into a folder that cannot exist.
    EXPECT_FALSE(QxPoseFile::write(folder.file("old.kps/new.kps"), top));

    // A write that stops after a few bytes (the file size limit).
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit tiny = saved;
    // Lowers the soft limit alone, so that an unprivileged process can raise it again. Header,
    // version and count already take 25 bytes, so writing top must pass 16.
    tiny.rlim_cur = 16;
    // SIGXFSZ would end the test process by default; with it ignored, a write past the limit fails
    // with an error instead.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    const bool written = QxPoseFile::write(path, top);
    // The limit and the signal setting are process-wide, so both are restored before the result is
    // checked.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);

    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "the old file");
    // The interrupted write may leave no partial file beside the old one.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"old.kps"});
}

} // namespace
