// The extension's undo commands over a document: one history step per
// command, the history held still while one is open, records that outlive
// the objects an extension deleted, and what the end of a run closes.

#include "api/public/km_api.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "metaball/QxMetaballDocument.h"
#include "tests/api/api_test_support.h"

#include <gtest/gtest.h>

namespace {

// The fixture gives each test a fresh document, and document() reaches it directly, so that what
// the extension interface reports can be compared with the history and figure list.
class ApiModelCommandsTest : public ::testing::Test {
protected:
    CMy3DViewDoc& document() { return fixture.document; }
    ApiTestDocument fixture;
};

// A position is the number of steps currently applied. With one step in the history, 0 and 1 are
// valid positions and 2 is refused.
TEST_F(ApiModelCommandsTest, ACommandIsOneStepAndPositionsCountAppliedSteps) {
    EXPECT_EQ(km_model_getUndoRedoCommandCount(), 0);
    EXPECT_EQ(km_model_getCurrentUndoRedoPos(), 0);
    EXPECT_FALSE(km_model_endUndoCommand()) << "none open";
    // A null name opens nothing, which is why the next call can open a command.
    EXPECT_FALSE(km_model_beginUndoCommand(nullptr));
    ASSERT_TRUE(km_model_beginUndoCommand(u"サンプル"));
    // The refused call leaves the first command open, and the figures added below still go into
    // it.
    EXPECT_FALSE(km_model_beginUndoCommand(u"二つ目")) << "one at a time";
    km_handle point = km_model_makePoint();
    ASSERT_TRUE(km_model_addFigure(point));
    km_handle segment = km_model_makeLineSegment();
    ASSERT_TRUE(km_model_addFigure(segment));
    EXPECT_FALSE(km_model_setCurrentCommandPos(0)) << "the history holds still";
    // Steps gathered so far are not yet in the history, so there is nothing to undo until the
    // command ends.
    EXPECT_FALSE(document().undoHistory().canUndo());
    // Reset while the command is open, to show that ending it marks the document as modified.
    document().setModified(false);
    ASSERT_TRUE(km_model_endUndoCommand());
    EXPECT_TRUE(document().isModified());
    EXPECT_EQ(km_model_getUndoRedoCommandCount(), 1);
    EXPECT_EQ(km_model_getCurrentUndoRedoPos(), 1);
    std::u16string name;
    document().undoHistory().record(0)->getName(name);
    EXPECT_EQ(name, u"サンプル");

    EXPECT_TRUE(km_model_setCurrentCommandPos(0));
    EXPECT_EQ(km_model_getCurrentUndoRedoPos(), 0);
    EXPECT_TRUE(document().getFigureList().empty()) << "both figures in one step";
    EXPECT_TRUE(km_model_setCurrentCommandPos(1)) << "the count redoes everything";
    EXPECT_EQ(document().getFigureList().size(), 2u);
    EXPECT_FALSE(km_model_setCurrentCommandPos(2));
    // The largest 32-bit value would be -1 if read as signed, and must be refused like any
    // position past the end.
    EXPECT_FALSE(km_model_setCurrentCommandPos(0xFFFFFFFFu));
    // Moving to where the history already stands counts as success and changes nothing.
    EXPECT_TRUE(km_model_setCurrentCommandPos(1)) << "the current position";
    km_object_decrementRefCount(point);
    km_object_decrementRefCount(segment);

    // An empty command is a step of its own.
    ASSERT_TRUE(km_model_beginUndoCommand(u"空"));
    ASSERT_TRUE(km_model_endUndoCommand());
    EXPECT_EQ(km_model_getUndoRedoCommandCount(), 2);
    km_model_clearCommandHistory();
    EXPECT_EQ(km_model_getUndoRedoCommandCount(), 0);
}

// A backup needs an open command and must precede the change it protects. The second half checks
// that a record can outlast a figure the model never held.
TEST_F(ApiModelCommandsTest, BackupsRestoreShapesAndOutliveDeletedFigures) {
    km_handle segment = km_model_makeLineSegment();
    ASSERT_TRUE(km_model_addFigure(segment));
    EXPECT_FALSE(km_figure_backupForCommand(segment)) << "no command open";
    ASSERT_TRUE(km_model_beginUndoCommand(u"移動"));
    ASSERT_TRUE(km_figure_backupForCommand(segment));
    // Three rows of a 3 x 4 matrix: the identity with a shift of 5 in the last column of x. The
    // made segment has both ends at x = 0, so each becomes 0 + 5 and both minX and maxX read 5.
    double r0[4] = {1, 0, 0, 5}, r1[4] = {0, 1, 0, 0}, r2[4] = {0, 0, 1, 0};
    double* rows[3] = {r0, r1, r2};
    km_figure_transfer(segment, rows);
    double minX = 0, minY, minZ, maxX = 0, maxY, maxZ;
    km_figure_getBoundingBox(segment, &minX, &minY, &minZ, &maxX, &maxY, &maxZ);
    EXPECT_EQ(minX, 5);
    EXPECT_EQ(maxX, 5);
    ASSERT_TRUE(km_model_endUndoCommand());
    km_model_setCurrentCommandPos(0);
    km_figure_getBoundingBox(segment, &minX, &minY, &minZ, &maxX, &maxY, &maxZ);
    EXPECT_EQ(minX, 0) << "the backup restored the shape";

    // A backup of an unadded figure that the extension then deletes.
    km_handle loose = km_model_makePoint();
    ASSERT_TRUE(km_model_beginUndoCommand(u"消える点"));
    ASSERT_TRUE(km_figure_backupForCommand(loose));
    ASSERT_TRUE(km_model_endUndoCommand());
    // The figure is in no model, so giving up its last handle deletes it while the record in the
    // history remains.
    km_object_decrementRefCount(loose);
    EXPECT_TRUE(km_model_setCurrentCommandPos(0)) << "undoing touches no freed figure (ASan)";
    EXPECT_TRUE(km_model_setCurrentCommandPos(1));
    km_object_decrementRefCount(segment);
}

// Whether a command is open decides what erasing means: without one the figure is deleted and its
// handles die, with one the record keeps the figure and undo brings it back.
TEST_F(ApiModelCommandsTest, ErasingOutsideACommandDeletesAndKillsHandles) {
    km_handle point = km_model_makePoint();
    ASSERT_TRUE(km_model_addFigure(point));
    // A second handle to the same figure, to show that the erasure ends both and not just the one
    // that came from the make call.
    km_handle getter = km_model_getFigure(0);
    EXPECT_FALSE(km_model_eraseFigure(1));
    ASSERT_TRUE(km_model_eraseFigure(0));
    EXPECT_TRUE(document().getFigureList().empty());
    EXPECT_FALSE(km_object_isRegisteredInDB(point)) << "its figure is gone";
    EXPECT_FALSE(km_object_areSameObjects(point, getter));
    km_object_decrementRefCount(point);
    km_object_decrementRefCount(getter);
    // Dead handles keep their place in the table until they are released, so the count reaches 0
    // only after both decrements.
    EXPECT_EQ(fixture.context->handles().size(), 0u);

    // Inside a command the figure comes back with undo.
    km_handle second = km_model_makePoint();
    ASSERT_TRUE(km_model_addFigure(second));
    ASSERT_TRUE(km_model_beginUndoCommand(u"削除"));
    ASSERT_TRUE(km_model_eraseFigure(0));
    ASSERT_TRUE(km_model_endUndoCommand());
    EXPECT_TRUE(document().getFigureList().empty());
    EXPECT_EQ(km_figure_getType(second), 0);
    km_model_setCurrentCommandPos(0);
    ASSERT_EQ(document().getFigureList().size(), 1u);
    EXPECT_TRUE(km_object_isRegisteredInDB(second)) << "held by the record, never deleted";
    km_object_decrementRefCount(second);
}

// An open command can end in two ways. The end of the run closes it and keeps it as a step, while
// new data throws it away together with the whole history.
TEST_F(ApiModelCommandsTest, TheRunsEndClosesTheCommandAndClearingDropsIt) {
    ASSERT_TRUE(km_model_beginUndoCommand(u"開いたまま"));
    km_handle point = km_model_makePoint();
    km_model_addFigure(point);
    km_object_decrementRefCount(point);
    fixture.context->finishExtensionRun();
    EXPECT_FALSE(fixture.context->hasOpenUndoCommand());
    EXPECT_EQ(km_model_getUndoRedoCommandCount(), 1);
    // The history is held still while a command is open, so closing it must also switch the
    // history back on, or later edits could not be undone.
    EXPECT_TRUE(document().undoHistory().isEnabled());

    ASSERT_TRUE(km_model_beginUndoCommand(u"新規の前"));
    km_handle other = km_model_makePoint();
    km_model_addFigure(other);
    // Called with the command still open, so its record must be dropped along with the figures it
    // refers to.
    km_model_newData();
    EXPECT_FALSE(fixture.context->hasOpenUndoCommand());
    EXPECT_TRUE(document().getFigureList().empty());
    EXPECT_EQ(km_model_getUndoRedoCommandCount(), 0);
    EXPECT_FALSE(document().isModified());
    EXPECT_EQ(km_figure_getType(other), 0);
    EXPECT_TRUE(km_model_beginUndoCommand(u"次")) << "a new command may open";
    km_object_decrementRefCount(other);
}

TEST_F(ApiModelCommandsTest, ControlPointsMoveTheirFigureAndSavingNeedsAFolder) {
    km_handle segment = km_model_makeLineSegment();
    km_model_addFigure(segment);
    // The array holds two entries, which is the capacity passed to the call; each handle received
    // is released at the end.
    km_handle points[2] = {};
    ASSERT_TRUE(km_figure_getControlPoints_n(segment, points, 2));
    km_controlPoint_setPosition(points[1], 1, 2, 3);
    double x = 0, y = 0, z = 0;
    km_controlPoint_getPosition(points[1], &x, &y, &z);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
    EXPECT_EQ(z, 3);
    km_figure_setVisible(segment, 0);
    EXPECT_FALSE(km_figure_isVisible(segment));

    // Set by hand so that both outcomes show: a failed save must keep the flag, and a successful
    // one clears it.
    document().setModified(true);
    EXPECT_FALSE(km_model_saveFile(u"/no/such/folder/scene.kme"));
    EXPECT_TRUE(document().isModified());
    const std::u16string path = u"" + std::u16string(fixture.folder.path.begin(), fixture.folder.path.end()) + u"/scene.kme";
    EXPECT_TRUE(km_model_saveFile(path.c_str()));
    EXPECT_FALSE(document().isModified());
    EXPECT_EQ(document().pathName(), fixture.folder.file("scene.kme"));
    // 0xD800 is the first half of a surrogate pair and is followed by a plain x, so the text is
    // not valid UTF-16 and cannot name a file.
    const char16_t unpaired[] = {u'/', 0xD800, u'x', 0};
    EXPECT_FALSE(km_model_saveFile(unpaired));
    for (km_handle handle : {points[0], points[1], segment})
        km_object_decrementRefCount(handle);
}

} // namespace

namespace {

// No metaball is in the document, so the voxel size is merely stored and there is no surface to
// take a snapshot of.
TEST(ApiMetaSurfaceExportsTest, VoxelSizesAndSnapshotsWithoutAField) {
    ApiTestDocument fixture;
    // 0.0001 is accepted and 0.00009 is refused. The two lie 0.00001 apart, far more than the
    // tolerance of 1e-9, so the later read would notice if the refused value had been stored.
    EXPECT_TRUE(km_model_setMetaSurfaceVoxelSize(0.0001));
    EXPECT_NEAR(km_model_getMetaSurfaceVoxelSize(), 0.0001, 1e-9) << "stored without a field";
    EXPECT_FALSE(km_model_setMetaSurfaceVoxelSize(0.00009));
    EXPECT_FALSE(km_model_setMetaSurfaceVoxelSize(-1));
    EXPECT_NEAR(km_model_getMetaSurfaceVoxelSize(), 0.0001, 1e-9);
    km_handle mesh = nullptr;
    EXPECT_FALSE(km_model_getMetaSurface(&mesh));
    EXPECT_EQ(mesh, nullptr);
    // A null output pointer is refused instead of being written through.
    EXPECT_FALSE(km_model_getMetaSurface(nullptr));
    // Unlocking without a lock changes nothing; a lock and an unlock pair up.
    km_model_unlockMetaSurfaceCalculation();
    EXPECT_TRUE(fixture.document.metaballs().isFieldCurrent());
    // The lock makes the field count as out of date, and the matching unlock makes it current
    // again even with nothing to calculate.
    km_model_lockMetaSurfaceCalculation();
    EXPECT_FALSE(fixture.document.metaballs().isFieldCurrent());
    km_model_unlockMetaSurfaceCalculation();
    EXPECT_TRUE(fixture.document.metaballs().isFieldCurrent());
}

} // namespace

#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaBallFigure.h"

namespace {

// Builds the ball through the C++ classes instead of the extension interface, and then asks that
// interface for the surface.
TEST(ApiMetaSurfaceExportsTest, ASnapshotOfOneBallIsANewMeshOutsideTheModel) {
    ApiTestDocument fixture;
    fixture.document.setMetaballVoxelSize(1.0f);
    auto* ball = new QxMetaBallFigure();
    ball->setShape(new QxMetaBallElement({Qx3DPoint(0, 0, 0), 4.0}, {255, 255, 255}, nullptr));
    fixture.document.addFigure(ball);
    // On this path joining the field is a step of its own after the figure is in the document; the
    // surface is then built before the snapshot is requested.
    ball->addToMetaSurface(&fixture.document);
    fixture.document.polygonizeMetaSurface();
    km_handle mesh = nullptr;
    ASSERT_TRUE(km_model_getMetaSurface(&mesh));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(km_figure_getType(mesh), 3) << "a triangle mesh";
    EXPECT_FALSE(km_object_isRegisteredInDB(mesh));
    EXPECT_EQ(km_model_getFigureCount(), 1) << "the model is unchanged";
    // The snapshot becomes a figure of the model only through this call, which takes the count
    // from 1 to 2.
    EXPECT_TRUE(km_model_addFigure(mesh));
    EXPECT_EQ(km_model_getFigureCount(), 2);
    km_object_decrementRefCount(mesh);
}

} // namespace
