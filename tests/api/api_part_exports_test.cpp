// The part and part-figure exports: parts made, added and erased with their
// placing figures, figures handed to parts and taken out with undo, names
// backed up, placements, parts that would place themselves refused, and
// every export refusing unusable handles.

#include "api/exports/QxExportSupport.h"
#include "api/public/km_api.h"
#include "tests/api/api_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Parts are made and filled through the exports, then checked for count, order and identity, often
// after moving back and forth in the undo history. A part has to be registered with the model
// before it can take figures or be placed by a part figure. Work done between
// km_model_beginUndoCommand and km_model_endUndoCommand becomes one step: position 0 lies before
// the first step and position 1 after it. The same work outside a command takes effect at once and
// leaves no step. Handles passed through keep are released in TearDown, so tests may stop early
// without leaking them.
class ApiPartExportsTest : public ::testing::Test {
protected:
    // GoogleTest calls this before the fixture's members are destroyed, so the context still
    // exists when the handles are released.
    void TearDown() override {
        for (km_handle handle : partTestHandles)
            km_object_decrementRefCount(handle);
    }
    // Returning the handle lets a call be wrapped in place, as in keep(km_model_makePoint()). A
    // handle kept here must not be released by the test as well, since TearDown does it.
    km_handle keep(km_handle handle) {
        partTestHandles.push_back(handle);
        return handle;
    }
    km_handle addPart(const char16_t* name) {
        km_handle part = keep(km_model_makePart());
        // These are EXPECT checks because the ASSERT macros return without a value and so cannot
        // be used in a function that returns a handle.
        EXPECT_TRUE(km_part_setName(part, name));
        EXPECT_TRUE(km_model_addPart(part));
        return part;
    }
    // A new part figure placing the part (null: none).
    km_handle makePlacing(km_handle part) {
        km_handle figure = keep(km_model_makePartFigure());
        // A null part skips the call, since km_partFigure_setReferencePart refuses null and the
        // check would fail.
        if (part != nullptr) {
            EXPECT_TRUE(km_partFigure_setReferencePart(figure, part));
        }
        return figure;
    }
    // The part's figures are exactly these handles' figures, in order.
    static void expectPartFigures(km_handle part, const std::vector<km_handle>& expected) {
        // A wrong count ends this helper before the loop can ask for figures that are not there;
        // the calling test still goes on.
        ASSERT_EQ(km_part_getFigureCount(part), static_cast<int32_t>(expected.size()));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            km_handle figure = km_part_getFigure(part, static_cast<uint32_t>(i));
            EXPECT_TRUE(km_object_areSameObjects(figure, expected[i])) << "figure " << i;
            // Each call to km_part_getFigure makes a new handle, so it is released here within the
            // same turn.
            km_object_decrementRefCount(figure);
        }
    }

    ApiTestDocument fixture;
    std::vector<km_handle> partTestHandles;
};

TEST_F(ApiPartExportsTest, PartsAreAddedOnceAndTheirAdditionIsUndone) {
    km_handle part = keep(km_model_makePart());
    EXPECT_EQ(km_part_getFigureCount(part), 0);
    EXPECT_EQ(std::u16string(km_part_getName(part)), u"");
    ASSERT_TRUE(km_model_beginUndoCommand(u"パーツ"));
    ASSERT_TRUE(km_model_addPart(part));
    EXPECT_FALSE(km_model_addPart(part)) << "registered already";
    ASSERT_TRUE(km_model_endUndoCommand());
    ASSERT_EQ(km_model_getPartCount(), 1);
    km_handle first = keep(km_model_getPart(0));
    EXPECT_TRUE(km_object_areSameObjects(first, part));
    EXPECT_EQ(km_model_getPart(1), nullptr);
    // Going back to 0 undoes the addition, and going to 1 redoes it. The refused second addition
    // inside the command left nothing extra, as the count is 1 again after the redo.
    ASSERT_TRUE(km_model_setCurrentCommandPos(0));
    EXPECT_EQ(km_model_getPartCount(), 0);
    ASSERT_TRUE(km_model_setCurrentCommandPos(1));
    EXPECT_EQ(km_model_getPartCount(), 1);

    km_handle loose = km_model_makePart();
    km_object_decrementRefCount(loose);
    EXPECT_EQ(km_model_getPartCount(), 1) << "a released new part is deleted (ASan)";
}

TEST_F(ApiPartExportsTest, FiguresEnterOnceAndLeaveWithUndoInTheirOrder) {
    km_handle part = addPart(u"P");
    km_handle inModel = keep(km_model_makePoint());
    ASSERT_TRUE(km_model_addFigure(inModel));
    EXPECT_FALSE(km_part_addFigure(part, inModel)) << "a figure of the model";
    km_handle unlisted = keep(km_model_makePart());
    km_handle stray = keep(km_model_makePoint());
    EXPECT_FALSE(km_part_addFigure(unlisted, stray)) << "a part outside the model";

    km_handle abc[3] = {};
    // The loop variable is a reference so that the handles land in abc. No command is open, so
    // these additions make no undo step and the first removal below becomes step 1.
    for (km_handle& figure : abc) {
        figure = keep(km_model_makePoint());
        ASSERT_TRUE(km_part_addFigure(part, figure));
    }
    EXPECT_FALSE(km_part_addFigure(part, abc[0])) << "registered after the first call";
    EXPECT_TRUE(km_object_isRegisteredInDB(abc[0]));
    expectPartFigures(part, {abc[0], abc[1], abc[2]});

    const struct {
        // The middle, last and first figures are removed in turn. Undo has to put each back at its
        // old index: removing 1 leaves a, c, and undoing it must give a, b, c and not a, c, b.
        uint32_t removed;
        std::vector<km_handle> left;
    } partRemovalCases[] = {{1, {abc[0], abc[2]}}, {2, {abc[0], abc[1]}}, {0, {abc[1], abc[2]}}};
    for (const auto& c : partRemovalCases) {
        ASSERT_TRUE(km_model_beginUndoCommand(u"外す"));
        ASSERT_TRUE(km_part_removeFigure(part, c.removed));
        ASSERT_TRUE(km_model_endUndoCommand());
        expectPartFigures(part, c.left);
        // Each command replaces the one undone before it: it is step 1.
        ASSERT_TRUE(km_model_setCurrentCommandPos(0));
        expectPartFigures(part, {abc[0], abc[1], abc[2]});
        ASSERT_TRUE(km_model_setCurrentCommandPos(1));
        expectPartFigures(part, c.left);
        // The removal is left undone, so the next case starts again from all three figures.
        ASSERT_TRUE(km_model_setCurrentCommandPos(0));
    }
    EXPECT_FALSE(km_part_removeFigure(part, 3)) << "index = count";
    // This is what -1 becomes as an unsigned index.
    EXPECT_FALSE(km_part_removeFigure(part, 0xFFFFFFFFu));
    EXPECT_EQ(km_part_getFigure(part, 3), nullptr);

    // Without a command the figure goes at once, and its handles die.
    ASSERT_TRUE(km_part_removeFigure(part, 0));
    expectPartFigures(part, {abc[1], abc[2]});
    EXPECT_EQ(km_figure_getType(abc[0]), 0);

    // Inside a command the addition is undone too; the figure then waits in
    // the record, redo brings it back.
    km_handle added = keep(km_model_makePoint());
    ASSERT_TRUE(km_model_beginUndoCommand(u"足す"));
    ASSERT_TRUE(km_part_addFigure(part, added));
    // Closing the command makes the addition a step of its own, so position 0 lies before it and
    // position 1 after it.
    ASSERT_TRUE(km_model_endUndoCommand());
    ASSERT_TRUE(km_model_setCurrentCommandPos(0));
    expectPartFigures(part, {abc[1], abc[2]});
    ASSERT_TRUE(km_model_setCurrentCommandPos(1));
    expectPartFigures(part, {abc[1], abc[2], added});
}

TEST_F(ApiPartExportsTest, ABackupRestoresTheNameOnlyAndExtraDataIsKept) {
    km_handle part = addPart(u"旧");
    km_handle figure = keep(km_model_makePoint());
    EXPECT_FALSE(km_part_backupForCommand(part)) << "no command open";
    ASSERT_TRUE(km_model_beginUndoCommand(u"名前"));
    // The backup is taken before the name changes, because undo brings back what was recorded at
    // this moment.
    ASSERT_TRUE(km_part_backupForCommand(part));
    ASSERT_TRUE(km_part_setName(part, u"新"));
    EXPECT_FALSE(km_part_setName(part, nullptr));
    ASSERT_TRUE(km_model_endUndoCommand());
    // The command is closed by now, so this addition belongs to no step. Going back to position 0
    // restores the name and leaves the figure, hence the count of 1.
    ASSERT_TRUE(km_part_addFigure(part, figure)) << "outside the command";
    ASSERT_TRUE(km_model_setCurrentCommandPos(0));
    EXPECT_EQ(std::u16string(km_part_getName(part)), u"旧");
    EXPECT_EQ(km_part_getFigureCount(part), 1) << "figures are not backed up";

    km_handle loose = keep(km_model_makePart());
    ASSERT_TRUE(km_model_beginUndoCommand(u"未登録"));
    EXPECT_TRUE(km_part_backupForCommand(loose)) << "need not be registered";
    ASSERT_TRUE(km_model_endUndoCommand());

    const std::uint8_t block[4] = {9, 8, 7, 6};
    ASSERT_TRUE(km_part_setExtraData(part, u"data", block, 4));
    EXPECT_EQ(km_part_getExtraDataSize(part, u"data"), 4);
    std::uint8_t read[4] = {};
    // The block has 4 bytes and the caller offers room for 3, so the call fails instead of copying
    // a part of it.
    EXPECT_FALSE(km_part_getExtraData_n(part, u"data", read, 3));
    EXPECT_EQ(read[0], 0) << "nothing written";
    ASSERT_TRUE(km_part_getExtraData(part, u"data", read));
    EXPECT_EQ(read[3], 6);
    // A null block with a size above zero is refused.
    EXPECT_FALSE(km_part_setExtraData(part, u"data", nullptr, 2));
}

TEST_F(ApiPartExportsTest, APartFigurePlacesARegisteredPartWithItsPlacement) {
    km_handle part = addPart(u"P");
    km_handle figure = makePlacing(nullptr);
    EXPECT_EQ(km_partFigure_getReferencePart(figure), nullptr) << "places no part";
    // The new part is wrapped in keep because the refused call does not take it over; TearDown
    // releases it.
    EXPECT_FALSE(km_partFigure_setReferencePart(figure, keep(km_model_makePart())))
        << "an unregistered part";
    EXPECT_FALSE(km_partFigure_setReferencePart(figure, nullptr));
    ASSERT_TRUE(km_partFigure_setReferencePart(figure, part));
    km_handle placed = keep(km_partFigure_getReferencePart(figure));
    EXPECT_TRUE(km_object_areSameObjects(placed, part));
    EXPECT_TRUE(km_object_isRegisteredInDB(placed));

    double x = 0;
    double y = 0;
    double z = 0;
    // The origin is set before the angle so that the later read can show that turning the figure
    // does not move it.
    km_partFigure_setOrigin(figure, 1, 2, 3);
    km_partFigure_setAngle(figure, 90, 0, 0);
    km_partFigure_getAngle(figure, &x, &y, &z);
    EXPECT_NEAR(x, 90, 1e-9);
    EXPECT_NEAR(y, 0, 1e-9);
    km_partFigure_getOrigin(figure, &x, &y, &z);
    EXPECT_EQ(z, 3.0) << "the origin kept by the angle";

    // The rows run in order on one figure. The two refused rows therefore read back 2, 3, 4 from
    // the first. Zero and negative factors are refused, while a tiny positive one is accepted and
    // raised: 1e-12 reads back as 1e-9.
    const struct {
        double factors[3];
        bool accepted;
        double read[3];
    } partExpansionCases[] = {
        {{2, 3, 4}, true, {2, 3, 4}},
        {{1, 0, 1}, false, {2, 3, 4}},
        {{1, -1, 1}, false, {2, 3, 4}},
        {{1e-12, 1, 1}, true, {1e-9, 1, 1}},
    };
    for (const auto& c : partExpansionCases) {
        EXPECT_EQ(km_partFigure_setExpansion(figure, c.factors[0], c.factors[1], c.factors[2]) != 0,
                  c.accepted);
        km_partFigure_getExpansion(figure, &x, &y, &z);
        EXPECT_EQ(x, c.read[0]);
        EXPECT_EQ(y, c.read[1]);
        EXPECT_EQ(z, c.read[2]);
    }
    km_partFigure_getOrigin(figure, &x, &y, &z);
    // The scaling done in the table has not moved the origin either.
    EXPECT_EQ(x, 1.0);

    for (int32_t type : {2, -1})
        EXPECT_FALSE(km_partFigure_setDrawType(figure, type));
    ASSERT_TRUE(km_partFigure_setDrawType(figure, 1));
    EXPECT_EQ(km_partFigure_getDrawType(figure), 1);
    ASSERT_TRUE(km_model_addFigure(figure));
}

TEST_F(ApiPartExportsTest, NoPartComesToPlaceItself) {
    km_handle p = addPart(u"P");
    km_handle q = addPart(u"Q");
    km_handle r = addPart(u"R");
    // R holds a figure placing Q; Q holds a figure placing P.
    ASSERT_TRUE(km_part_addFigure(r, makePlacing(q)));
    ASSERT_TRUE(km_part_addFigure(q, makePlacing(p)));

    EXPECT_FALSE(km_part_addFigure(p, makePlacing(p))) << "directly";
    // Q already places P, so a figure in P that places Q would close the loop P, Q, P. The next
    // line does the same one level deeper: P, R, Q, P.
    EXPECT_FALSE(km_part_addFigure(p, makePlacing(q))) << "through Q";
    EXPECT_FALSE(km_part_addFigure(p, makePlacing(r))) << "through R and Q";
    EXPECT_EQ(km_part_getFigureCount(p), 0);
    // R now reaches P twice, directly and through Q. That is allowed, since P places nothing and
    // no path leads back to R.
    ASSERT_TRUE(km_part_addFigure(r, makePlacing(p))) << "no loop";

    // Re-aiming a figure inside a part.
    km_handle insideQ = keep(km_part_getFigure(q, 0));
    // The figure sits inside Q, so aiming it at Q would make Q place itself; aiming it at R would
    // close the loop Q, R, Q.
    EXPECT_FALSE(km_partFigure_setReferencePart(insideQ, q));
    EXPECT_FALSE(km_partFigure_setReferencePart(insideQ, r)) << "R places Q";
    km_handle inP = keep(km_model_makePoint());
    ASSERT_TRUE(km_part_addFigure(p, inP));
    // After both refusals the figure still places P, so a refused call leaves the earlier
    // reference in place.
    km_handle placed = keep(km_partFigure_getReferencePart(insideQ));
    EXPECT_TRUE(km_object_areSameObjects(placed, p)) << "unchanged";
}

TEST_F(ApiPartExportsTest, ErasingTakesThePlacingFiguresEverywhereAndUndoBringsThemBack) {
    km_handle p = addPart(u"P");
    km_handle q = addPart(u"Q");
    ASSERT_TRUE(km_part_addFigure(p, keep(km_model_makePoint())));
    // P is placed from three spots: the scene, the part Q, and a figure held by its handle alone.
    // The plain point is there to show that figures placing nothing stay.
    km_handle inScene = makePlacing(p);
    ASSERT_TRUE(km_model_addFigure(inScene));
    km_handle other = keep(km_model_makePoint());
    ASSERT_TRUE(km_model_addFigure(other));
    ASSERT_TRUE(km_part_addFigure(q, makePlacing(p)));
    km_handle loosePlacing = makePlacing(p);

    ASSERT_TRUE(km_model_beginUndoCommand(u"消す"));
    // P was added first, so its index is 0. Inside the command it is kept in the undo record, and
    // its placing figures in the scene and in Q leave with it.
    ASSERT_TRUE(km_model_erasePart(0));
    ASSERT_TRUE(km_model_endUndoCommand());
    EXPECT_EQ(km_model_getPartCount(), 1);
    EXPECT_EQ(km_model_getFigureCount(), 1) << "the placing figure left the scene";
    EXPECT_EQ(km_part_getFigureCount(q), 0) << "and the other part";
    // The handle of P is still alive here, because the record holds the part. The refusal comes
    // from P not being registered.
    EXPECT_FALSE(km_partFigure_setReferencePart(makePlacing(nullptr), p))
        << "a part the record keeps is no part of the model";
    EXPECT_FALSE(km_model_addFigure(loosePlacing)) << "it places such a part";
    // One step back returns the part and both placing figures together: 2 parts, 2 figures in the
    // scene and 1 in Q.
    ASSERT_TRUE(km_model_setCurrentCommandPos(0));
    EXPECT_EQ(km_model_getPartCount(), 2);
    EXPECT_EQ(km_model_getFigureCount(), 2);
    EXPECT_EQ(km_part_getFigureCount(q), 1);

    // Without a command the part is deleted: no figure is left placing it.
    EXPECT_FALSE(km_model_erasePart(2));
    // Outside a command there is no record to keep the part, so it is deleted for good and Q moves
    // up to index 0.
    ASSERT_TRUE(km_model_erasePart(0));
    EXPECT_EQ(km_model_getPartCount(), 1);
    EXPECT_EQ(km_model_getFigureCount(), 1);
    EXPECT_EQ(km_part_getName(p), nullptr) << "its handle is dead";
    // The loose figure belonged to no list, yet its reference was cleared as well. That is why the
    // addition refused earlier now succeeds.
    EXPECT_EQ(km_partFigure_getReferencePart(loosePlacing), nullptr);
    EXPECT_TRUE(km_model_addFigure(loosePlacing)) << "places nothing now";
}

TEST_F(ApiPartExportsTest, EveryPartExportRefusesUnusableHandles) {
    km_handle part = addPart(u"P");
    km_handle point = keep(km_model_makePoint());
    km_handle group = keep(km_model_makeGroup());
    km_handle released = km_model_makePart();
    km_object_decrementRefCount(released);
    const km_handle forged = reinterpret_cast<km_handle>(static_cast<std::uintptr_t>(0x5555000000002));
    std::uint8_t byte = 0;
    // Each entry turns one export into a yes or no: did it succeed or return something? For a bad
    // handle the answer must be no, whether the export returns a flag, a count or a pointer.
    const std::vector<std::function<bool(km_handle)>> partExports = {
        [&](km_handle h) { return km_part_backupForCommand(h) != 0; },
        [&](km_handle h) { return km_part_getName(h) != nullptr; },
        [&](km_handle h) { return km_part_setName(h, u"x") != 0; },
        [&](km_handle h) { return km_part_getFigureCount(h) != 0; },
        [&](km_handle h) { return km_part_getFigure(h, 0) != nullptr; },
        [&](km_handle h) { return km_part_addFigure(h, keep(km_model_makePoint())) != 0; },
        [&](km_handle h) { return km_part_removeFigure(h, 0) != 0; },
        [&](km_handle h) { return km_part_setExtraData(h, u"x", &byte, 1) != 0; },
        [&](km_handle h) { return km_part_getExtraData_n(h, u"x", &byte, 1) != 0; },
        [&](km_handle h) { return km_partFigure_setReferencePart(makePlacing(nullptr), h) != 0; },
    };
    // The entry with km_part_addFigure has to stay last, because the loop below leaves out the
    // last one when the handle is a point.
    const std::vector<std::function<bool(km_handle)>> partFigureExports = {
        [&](km_handle h) { return km_partFigure_getReferencePart(h) != nullptr; },
        [&](km_handle h) { return km_partFigure_setReferencePart(h, part) != 0; },
        [&](km_handle h) { return km_partFigure_setExpansion(h, 1, 1, 1) != 0; },
        [&](km_handle h) { return km_partFigure_getDrawType(h) != 0; },
        [&](km_handle h) { return km_partFigure_setDrawType(h, 0) != 0; },
        [&](km_handle h) { return km_part_addFigure(part, h) != 0; },
    };
    // A command is opened first so that km_part_backupForCommand is refused for its handle;
    // without a command it would fail for a good part too.
    ASSERT_TRUE(km_model_beginUndoCommand(u"敵対"));
    // The point and the group are live handles of the wrong kind, while the other three stand for
    // nothing alive.
    for (km_handle bad : {static_cast<km_handle>(nullptr), released, forged, point, group}) {
        for (std::size_t i = 0; i < partExports.size(); ++i)
            EXPECT_FALSE(partExports[i](bad)) << "part export " << i;
        // A new point is a fine figure for a part: it is a wrong part figure only.
        for (std::size_t i = 0; i + (bad == point ? 1 : 0) < partFigureExports.size(); ++i)
            EXPECT_FALSE(partFigureExports[i](bad)) << "part-figure export " << i;
        // The three getters share one variable, so a write by any of them would replace the -3.
        double value = -3;
        km_partFigure_getOrigin(bad, &value, &value, &value);
        km_partFigure_getAngle(bad, &value, &value, &value);
        km_partFigure_getExpansion(bad, &value, &value, &value);
        km_partFigure_setOrigin(bad, 1, 1, 1);
        km_partFigure_setAngle(bad, 1, 1, 1);
        EXPECT_EQ(value, -3.0) << "nothing written";
    }
    ASSERT_TRUE(km_model_endUndoCommand());
    // None of the refused calls put a figure into the good part.
    EXPECT_EQ(km_part_getFigureCount(part), 0);
}

} // namespace
