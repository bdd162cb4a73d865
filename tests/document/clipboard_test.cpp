// Copying figures to the clipboard and pasting them back through the native
// file and the loader.

#include "figures/core/QxUndoRecord.h" // QxUndoHistory.h needs it complete
#include "document/CMy3DViewDoc.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "geometry/QxException.h"
#include "geometry/QxTransforms.h"
#include "figures/metafield/QxMetaSurface.h"
#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaBallFigure.h"
#include "metaball/QxMetaSurfaceDrawer.h"
#include "metaball/QxMetaballDocument.h"
#include "tests/document/document_test_support.h"
#include "tests/support/fault_injection.h"
#include "tests/support/meta_surface_corners.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

namespace {

// Runs a document's copy and paste against a scripted clipboard and scripted dialogs. Copying
// turns the selected figures into a block, a four-byte length followed by the native file's bytes,
// in prompts.clipboard; pasting takes an answer from prompts.pasteOptions, checks the block and
// loads its file into the document as one undoable step. Tests queue the answer before pasting,
// then compare figures, groups, selection, history and the temporary folder. The folder is the
// test's own, so a leftover file shows up as a non-empty folder.
class ClipboardTest : public DocumentFixture {
protected:
    // The folder has to exist before TMPDIR names it. The environment belongs to the whole
    // process, so the destructor has to put the old value back or later tests would write into a
    // folder that belongs to this one.
    ClipboardTest() {
        // Private temporary files go to a folder of the test's own.
        std::filesystem::create_directory(root.file("tmp"));
        const char* old = std::getenv("TMPDIR");
        // Copied into a string at once, because the setenv below may invalidate the pointer getenv
        // returned. An empty optional records that the variable was not set, which differs from
        // being set to an empty text.
        savedTmp_ = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("TMPDIR", root.file("tmp").c_str(), 1);
    }
    ~ClipboardTest() override {
        if (savedTmp_) {
            setenv("TMPDIR", savedTmp_->c_str(), 1);
        } else {
            // Removes the variable where there was none before; setting it to an empty text would
            // leave later code with a variable that exists.
            unsetenv("TMPDIR");
        }
    }

    bool temporaryFolderEmpty() const {
        return std::filesystem::is_empty(root.file("tmp"));
    }

    // Group "A" holding a selected point, a selected segment from the origin
    // to (1, 1, 1) and an unselected point.
    void buildScene() {
        // The raw pointers kept in the fixture are for looking at the figures later; nothing in
        // the fixture deletes them once they are handed to the document.
        group = new QxGroupNode(u"A", 0);
        document->getGroupList().push_back(group);
        point = new QxPointFigure(Qx3DPoint(1, 2, 3));
        segment = new QxLineSegmentFigure(Qx3DSegment(Qx3DPoint(0, 0, 0), Qx3DPoint(1, 1, 1)));
        other = new QxPointFigure(Qx3DPoint(7, 7, 7));
        // The casts give the braced list one element type, since the pointers are of two different
        // classes. The order fixes the indexes: point 0, segment 1, other 2, so the first pasted
        // figure lands at index 3.
        for (QxModelFigure* f : {static_cast<QxModelFigure*>(point),
                                 static_cast<QxModelFigure*>(segment),
                                 static_cast<QxModelFigure*>(other)}) {
            document->addFigure(f);
        }
        // The segment stays outside the group, so a copy of the selection holds one grouped and
        // one ungrouped figure.
        ASSERT_TRUE(group->addMember(point, false));
        point->select(true);
        segment->select(true);
    }

    // The stated length n and the real number of bytes are separate arguments so that a block can
    // lie about its length. For example, blockWithLength(100, 99) is 103 bytes long and begins
    // 100, 0, 0, 0.
    static std::vector<std::uint8_t> blockWithLength(std::uint32_t n, std::size_t bytes) {
        std::vector<std::uint8_t> block(4 + bytes, 0);
        for (int i = 0; i < 4; ++i) {
            // Low byte first, the order in which the copy test reassembles the length; the cast
            // keeps the lowest eight bits of the shifted value.
            block[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(n >> (8 * i));
        }
        return block;
    }

    QxGroupNode* group = nullptr;
    QxPointFigure* point = nullptr;
    QxLineSegmentFigure* segment = nullptr;
    QxPointFigure* other = nullptr;

private:
    std::optional<std::string> savedTmp_;
};

TEST_F(ClipboardTest, CopyThenPasteInPlaceDuplicatesWithUniqueGroupNamesAndUndoesAsOne) {
    buildScene();
    // Taken after the scene is built, so that the later comparison counts what pasting adds.
    const std::size_t historyBefore = document->undoHistory().historyBox().entries().size();
    document->setAnimationPositionValue(0.4f);

    ASSERT_TRUE(document->copyFiguresToClipboard());
    ASSERT_TRUE(prompts.clipboard.has_value());
    const std::vector<std::uint8_t>& block = *prompts.clipboard;
    ASSERT_GT(block.size(), 4u);
    // The length counts the file's bytes without its own four: a block of 104 bytes must state
    // 100.
    const std::uint32_t n = block[0] | block[1] << 8 | block[2] << 16 | block[3] << 24;
    EXPECT_EQ(n, block.size() - 4);
    EXPECT_EQ(block[4], 'k'); // a "kme" container
    EXPECT_FLOAT_EQ(document->getAnimationPosition(), 0.4f);
    EXPECT_TRUE(document->canPasteFigures());
    EXPECT_TRUE(temporaryFolderEmpty());

    // The first value accepts the dialog, the second, 1, pastes in place, and the third is the
    // fitting, which matters when the second is 0.
    prompts.pasteOptions.push_back({true, 1, 0});
    ASSERT_TRUE(document->pasteFiguresAtCursor());
    EXPECT_TRUE(temporaryFolderEmpty());

    // A reference, so the checks after the second paste and after each undo see the current list
    // without fetching it again.
    auto& figures = document->getFigureList();
    // Three figures plus the two selected ones; the unselected point at (7, 7, 7) was not copied.
    // The new figures follow the old ones in their original order.
    ASSERT_EQ(figures.size(), 5u);
    EXPECT_FALSE(point->isSelected());
    EXPECT_FALSE(segment->isSelected());
    EXPECT_FALSE(other->isSelected());
    auto* pastedPoint = dynamic_cast<QxPointFigure*>(figures[3]);
    auto* pastedSegment = dynamic_cast<QxLineSegmentFigure*>(figures[4]);
    ASSERT_NE(pastedPoint, nullptr);
    ASSERT_NE(pastedSegment, nullptr);
    EXPECT_TRUE(pastedPoint->isSelected());
    EXPECT_TRUE(pastedSegment->isSelected());
    EXPECT_EQ(pastedPoint->getPoint().x, 1.0);
    EXPECT_EQ(pastedPoint->getPoint().z, 3.0);

    auto& groups = document->getGroupList();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->name, u"A");
    EXPECT_EQ(groups[1]->name, u"A(1)");
    EXPECT_EQ(pastedPoint->getGroup(), groups[1]);
    EXPECT_TRUE(document->isModified());

    // A second paste makes A(2).
    prompts.pasteOptions.push_back({true, 1, 0});
    // The block has not changed and still names its group A. With A and A(1) both taken, the next
    // free name is A(2).
    ASSERT_TRUE(document->pasteFiguresAtCursor());
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[2]->name, u"A(2)");
    ASSERT_TRUE(document->undoLastEdit());

    const auto& entries = document->undoHistory().historyBox().entries();
    // Guards the index below: this scene starts with one entry in the box, so at least two are
    // required here and size() - 2 cannot wrap round.
    ASSERT_GE(entries.size(), historyBefore + 1);
    EXPECT_NE(entries[entries.size() - 2].find(u"図形の貼り付け"), std::u16string::npos);

    // A single undo has to take back both figures and their group, and also return the selection
    // to the figures that had it before the paste.
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(figures.size(), 3u);
    EXPECT_EQ(groups.size(), 1u);
    EXPECT_TRUE(point->isSelected());
    EXPECT_TRUE(segment->isSelected());
    EXPECT_FALSE(other->isSelected());
}

TEST_F(ClipboardTest, PasteFitsTheFiguresIntoTheCursor) {
    buildScene();
    // Leaves the segment as the whole selection. Its bounding box is the unit cube, so the size of
    // the pasted box is the scale factor itself.
    point->select(false);
    ASSERT_TRUE(document->copyFiguresToClipboard());
    views.cursorCentre[0] = 5;
    views.cursorCentre[1] = 5;
    views.cursorCentre[2] = 5;
    views.cursorSize[0] = 10;
    views.cursorSize[1] = 20;
    views.cursorSize[2] = 30;
    // Second value 0 asks for fitting to the cursor, third value 2 for the smallest factor. The
    // unit box would need 10, 20 and 30, so 10 is used. In x and y it spans 5 - 5 to 5 + 5; in z
    // the cursor's bottom is 5 - 15 = -10, so it spans -10 to 0.
    prompts.pasteOptions.push_back({true, 0, 2});
    ASSERT_TRUE(document->pasteFiguresAtCursor());
    ASSERT_EQ(document->getFigureList().size(), 4u);
    double mx[3], mn[3];
    // The three maxima come first in the argument list, then the three minima.
    document->getFigureList()[3]->getBoundingBox(mx[0], mx[1], mx[2], mn[0], mn[1], mn[2]);
    // Scaled by 10 on every axis, centred in x and y, on the cursor's bottom face.
    const double expectedMax[3] = {10, 10, 0};
    const double expectedMin[3] = {0, 0, -10};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(mx[i], expectedMax[i], 1e-9) << i;
        EXPECT_NEAR(mn[i], expectedMin[i], 1e-9) << i;
    }
}

// Two opposite corners are checked for each case, so a wrong scale, a wrong position and a wrong
// turn all show. In "each axis" the 2 x 4 x 1 box gets factors 10 / 2, 20 / 4 and 30 / 1. In "move
// only" the box centre goes to (1, 1) and its bottom to 1 - 15 = -14, with the size unchanged.
TEST(PasteFitMatrix, PlacesTheBoxByFitting) {
    const struct {
        const char* name;
        double boxMax[3], boxMin[3];
        double centre[3], angles[3], size[3];
        // 0 scales each axis by its own factor, 1 keeps the size, 2 uses the smallest of the three
        // factors on every axis.
        int fitting;
        double corner[3];   // image of the box's maximum corner
        double opposite[3]; // image of its minimum corner
    } cases[] = {
        {"each axis", {2, 4, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {10, 20, 30}, 0,
         {5, 10, 15}, {-5, -10, -15}},
        {"move only", {2, 4, 1}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {10, 20, 30}, 1,
         {2, 3, -13}, {0, -1, -14}},
        {"smallest factor", {1, 1, 1}, {0, 0, 0}, {10, 20, 30}, {0, 0, 0}, {10, 20, 30}, 2,
         {15, 25, 25}, {5, 15, 15}},
        // A flat box keeps factor 1 on z and lies on the bottom face.
        {"flat", {1, 1, 0}, {-1, -1, 0}, {0, 0, 0}, {0, 0, 0}, {4, 4, 6}, 0, {2, 2, -3},
         {-2, -2, -3}},
        // The cursor turned 90 degrees about z: its x axis points along world y.
        {"turned", {2, 2, 2}, {0, 0, 0}, {0, 0, 0}, {0, 0, M_PI / 2}, {2, 2, 2}, 1,
         {-1, 1, 1}, {1, -1, -1}},
    };
    for (const auto& c : cases) {
        const Qx3DTMatrix m = CMy3DViewDoc::makePasteFitMatrix(c.boxMax, c.boxMin, c.centre,
                                                               c.angles, c.size, c.fitting);
        // Homogeneous points (x, y, z, 1).
        double out[4];
        // The fourth coordinate of 1 makes the matrix's translation take effect; with 0 the box
        // would be scaled and turned but not moved.
        const double maxPoint[4] = {c.boxMax[0], c.boxMax[1], c.boxMax[2], 1.0};
        const double minPoint[4] = {c.boxMin[0], c.boxMin[1], c.boxMin[2], 1.0};
        transformPointArray(m, maxPoint, out);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(out[i], c.corner[i], 1e-9) << c.name << " max " << i;
        }
        transformPointArray(m, minPoint, out);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(out[i], c.opposite[i], 1e-9) << c.name << " min " << i;
        }
    }
}

TEST_F(ClipboardTest, NothingIsPastedFromABadOrMissingBlock) {
    buildScene();
    // The last case matters for the arithmetic of the check: 0xFFFFFFFF + 4 wraps to 3 in 32 bits,
    // which is less than the block's 20 bytes, so a length check made on such a sum would let it
    // through.
    const struct {
        const char* name;
        std::optional<std::vector<std::uint8_t>> block;
    } cases[] = {
        {"no clipboard data", std::nullopt},
        {"shorter than its length field", std::vector<std::uint8_t>{1, 0}},
        {"length beyond the block", blockWithLength(100, 99)},
        {"length 0xFFFFFFFF", blockWithLength(0xFFFFFFFFu, 16)},
    };
    for (const auto& c : cases) {
        prompts.clipboard = c.block;
        // An answer is queued for the missing clipboard too, since the dialog is asked before the
        // block turns out to be unusable. The empty queue at the end of the test depends on this.
        prompts.pasteOptions.push_back({true, 1, 0});
        EXPECT_FALSE(document->pasteFiguresAtCursor()) << c.name;
        EXPECT_EQ(document->getFigureList().size(), 3u) << c.name;
        // The single entry is the one the box holds without any edit: a refused paste must not add
        // a step to the history.
        EXPECT_EQ(document->undoHistory().historyBox().entries().size(), 1u) << c.name;
        EXPECT_TRUE(point->isSelected()) << c.name;
        EXPECT_TRUE(temporaryFolderEmpty()) << c.name;
    }
    // Cancelling the dialog reads nothing.
    prompts.pasteOptions.push_back({false, 0, 0});
    EXPECT_FALSE(document->pasteFiguresAtCursor());
    EXPECT_TRUE(prompts.pasteOptions.empty());
}

TEST_F(ClipboardTest, DamagedFileIsReportedAndLeavesTheSceneAsItWas) {
    buildScene();
    // The stated length is correct here, so the block passes the length check and the damage is
    // left for the loader to find. The filling below starts at byte 4 to keep that length intact.
    std::vector<std::uint8_t> block = blockWithLength(32, 32);
    std::fill(block.begin() + 4, block.end(), 0x5A);
    prompts.clipboard = block;
    prompts.pasteOptions.push_back({true, 1, 0});
    EXPECT_FALSE(document->pasteFiguresAtCursor());
    EXPECT_EQ(document->getFigureList().size(), 3u);
    EXPECT_EQ(document->getGroupList().size(), 1u);
    // The loader reports the damage.
    EXPECT_EQ(prompts.errors.size() + prompts.messages.size(), 1u);
    EXPECT_TRUE(temporaryFolderEmpty());
}

TEST_F(ClipboardTest, FailedCopyLeavesTheClipboardAndRemovesItsFile) {
    buildScene();
    // Two recognisable bytes, so that a failed copy which cleared or replaced the clipboard would
    // be noticed.
    prompts.clipboard = std::vector<std::uint8_t>{9, 9};
    document->setAnimationPositionValue(0.25f);
    std::string writtenTo;
    document->setSelectionWriter([&](const std::string& path, const std::vector<QxModelFigure*>&) {
        // Stored before the throw, because the path is chosen inside the copy and is needed
        // afterwards to look for the file.
        writtenTo = path;
        throw QxException<int>(u"ディスクがいっぱいです。", 2);
    });
    EXPECT_FALSE(document->copyFiguresToClipboard());
    EXPECT_EQ(prompts.clipboard, (std::vector<std::uint8_t>{9, 9}));
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_EQ(prompts.errors[0], u"ディスクがいっぱいです。");
    EXPECT_FALSE(writtenTo.empty());
    EXPECT_FALSE(std::filesystem::exists(writtenTo));
    EXPECT_TRUE(temporaryFolderEmpty());
    EXPECT_FLOAT_EQ(document->getAnimationPosition(), 0.25f);

    // Cancelling the selection pick copies nothing.
    views.selectionAvailable = false;
    EXPECT_FALSE(document->copyFiguresToClipboard());
    // Still the one error from above: cancelling is not reported. The throwing writer is still
    // installed, so an attempt to write would have added a second error.
    EXPECT_EQ(prompts.errors.size(), 1u);
}

// Balls copied and pasted back in place, swept with every allocation of the
// paste refused, once and from then on: the paste ends in one history entry
// that takes it back, or by an exception with the document as it was
// (figures, groups, members, the balls' field flags, the selection, no
// temporary file left); the next update makes the surface the document had.
TEST_F(ClipboardTest, RunningOutAnywhereInAPasteAmongMetaballsLeavesTheDocumentAsItWas) {
    document->metaballs().setVoxelSizeValue(1.25f);
    group = new QxGroupNode(u"A", 0);
    document->getGroupList().push_back(group);
    for (const double x : {0.0, 3.0, 6.0}) {
        auto* ball = new QxMetaBallFigure();
        ball->setShape(
            new QxMetaBallElement({Qx3DPoint(x, 0.5 * x, 0), 2.5}, {255, 255, 255}, nullptr));
        ball->setMaterial(document->getMaterialList().front());
        document->addFigure(ball);
        // The middle ball stays out of the group and the last one is unselected, so the copy holds
        // one grouped and one ungrouped ball while a member of the group stays behind.
        if (x != 3.0)
            group->addMember(ball, false);
        ball->addToMetaSurface(document.get());
        ball->select(x != 6.0);
    }
    ASSERT_TRUE(document->copyFiguresToClipboard());
    using Surface = MetaSurfaceCorners;
    const auto surface = [&] { return updatedMetaSurfaceCornersOf(document->metaballs()); };
    // Copies of the lists, not references. The later comparisons are by pointer and order, so a
    // figure replaced by an equal one would also fail.
    const std::vector<QxModelFigure*> figures = document->getFigureList();
    const std::vector<QxGroupNode*> groups = document->getGroupList();
    std::vector<QxModelFigure*> members;
    group->getMembers(members);
    // An ASSERT in here leaves just this lambda and not the test, which is why its callers check
    // HasFailure() straight afterwards.
    const auto expectAsBefore = [&](const Surface& want) {
        ASSERT_EQ(document->getFigureList(), figures);
        ASSERT_EQ(document->getGroupList(), groups);
        std::vector<QxModelFigure*> now;
        group->getMembers(now);
        EXPECT_EQ(now, members);
        for (QxModelFigure* figure : figures) {
            EXPECT_TRUE(dynamic_cast<QxMetaFigure&>(*figure).isInField());
            EXPECT_EQ(figure->isSelected(), figure != figures.back());
        }
        EXPECT_TRUE(temporaryFolderEmpty());
        const Surface got = surface();
        EXPECT_EQ(got.polygons, want.polygons);
        EXPECT_EQ(got.corners, want.corners);
    };
    const Surface original = surface();
    // Two empty surfaces would compare equal and prove nothing.
    ASSERT_GT(original.polygons, 0u);

    const auto paste = [&] {
        // A paste cut short by an exception may have left its answer in the queue; without
        // clearing, the answers would pile up over the sweep.
        prompts.pasteOptions.clear();
        prompts.pasteOptions.push_back({true, 1, 0});
        document->pasteFiguresAtCursor();
    };
    const auto entries = [&] { return document->undoHistory().historyBox().recordEntryCount(); };
    // Runs the paste once without a fault to count its allocations, so the document now holds a
    // finished paste. The asserts below check it and the undo takes it back before the sweep
    // starts.
    const std::uint64_t total = fault_injection::allocationsOf(paste);
    ASSERT_EQ(entries(), 1u);
    ASSERT_EQ(document->getFigureList().size(), figures.size() + 2);
    ASSERT_EQ(document->getGroupList().size(), groups.size() + 1);
    // The three original balls and the two pasted ones are all in the field.
    ASSERT_EQ(document->metaballs().getMetaSurface()->getElementIndex().getCount(), 5);
    ASSERT_TRUE(document->undoLastEdit());
    // Empties the history so that a non-zero entry count inside the sweep can come from that
    // round's paste alone.
    document->undoHistory().clearUndoRecords();
    expectAsBefore(original);
    ASSERT_FALSE(HasFailure());
    ASSERT_GT(total, 10u);

    // Once, and from then on.
    for (const std::uint64_t failing : {1u, 0u}) {
        // Allocations are counted from 1 up to the number the undisturbed paste needed. The loop
        // variable hides the fixture's member of the same name.
        for (std::uint64_t point = 1; point <= total; ++point) {
            SCOPED_TRACE(testing::Message() << "allocation " << point << " of " << total
                                            << (failing == 0 ? ", persistent" : ""));
            {
                // Lives in a block of its own so that allocation works again before the undo and
                // the comparison, which allocate themselves.
                fault_injection::AllocationFault fault({point, 0, failing});
                try {
                    paste();
                } catch (const std::bad_alloc&) {
                }
            }
            // A read that failed and said so is recorded all the same.
            if (entries() != 0) {
                ASSERT_TRUE(document->undoLastEdit());
                document->undoHistory().clearUndoRecords();
            }
            expectAsBefore(original);
            ASSERT_FALSE(HasFailure());
            // A lock on the views must be released on the exception path as well, or the depth
            // would grow from round to round.
            EXPECT_EQ(views.lockDepth, 0);
        }
    }
}

} // namespace
