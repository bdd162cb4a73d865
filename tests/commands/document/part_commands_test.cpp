// Making a part from the selection, listing the parts and replacing a part's
// figures, on scripted dialogs and a scripted replacement record.

#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxPartCommands.h"
#include "commands/document/QxPartDialogForms.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxUserCoordinateSystem.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "figures/groups/QxReplacePartUndoRecord.h"
#include "tests/commands/document/command_test_support.h"
#include "tests/document/fake_view_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Stands in for the replacement record's owner: swaps the part's list and
// exchanges it again on undo and redo.
class PartCmdSwapRecord : public QxUndoRecord {
public:
    // The part is looked up once, by an index that must be valid because nothing here checks it.
    // The record then takes over the new figures and swaps them in at once, so building it already
    // performs the replacement.
    PartCmdSwapRecord(QxDocumentServices& document, int partIndex,
                      std::vector<std::unique_ptr<QxModelFigure>> figures)
        : part_(document.getPartList()[static_cast<std::size_t>(partIndex)]) {
        // Each figure leaves its unique_ptr here, so from now on the destructor of this record, or
        // the part, has to account for it.
        for (std::unique_ptr<QxModelFigure>& figure : figures)
            held_.push_back(figure.release());
        // After this call the part shows the new figures and held_ keeps the old ones, which is
        // the state the first undo expects.
        exchange();
    }
    // Deletes whichever list is not in the part at that moment: the old figures while the
    // replacement is in force, the new ones after an undo. The part's own list is left alone.
    ~PartCmdSwapRecord() override {
        for (QxModelFigure* figure : held_)
            delete figure;
    }
    void getName(std::u16string& out) const override { out = u"パーツの置き換え"; }

protected:
    // Undo and redo are the same call because a swap is its own inverse; they must alternate,
    // which the history's order of calls provides.
    bool doUndo() override { return exchange(); }
    bool doRedo() override { return exchange(); }

private:
    // The part's current pointers are saved first, or the assignment that follows would lose them.
    // No figure is copied or deleted, so pointer identity survives undo and redo.
    bool exchange() {
        std::vector<QxModelFigure*> current = part_->figures;
        part_->figures = held_;
        // The list is assigned directly, so the box has to be recomputed by hand to match the
        // figures now in the part.
        part_->updateBoundingBox();
        held_ = current;
        return true;
    }
    // Not owned. Being a pointer rather than an index, it still finds the same part if the part
    // list is reordered, but the part must exist for as long as undo or redo can run.
    QxPart* part_;
    // The figures currently outside the part, owned by this record.
    std::vector<QxModelFigure*> held_;
};

// Reduces a figure to its first vertex, which is enough to locate the point figures used here. A
// figure without vertices gives a default point instead of reading past an empty list.
Qx3DPoint partCmdVertex(const QxModelFigure* figure) {
    std::vector<Qx3DPoint> vertices;
    figure->getVertices(vertices);
    return vertices.empty() ? Qx3DPoint{} : vertices.front();
}

// Adds to the shared command fixture a replacement record maker and short helpers for filling the
// document.
class PartCommandsTest : public CommandFixture {
protected:
    PartCommandsTest() {
        // The maker is installed outside the fixture object and captures this, so it must not stay
        // installed after the fixture is gone.
        installReplacePartUndoRecordMaker([this](QxDocumentServices& doc, int partIndex,
                                                 std::vector<std::unique_ptr<QxModelFigure>> figures)
                                              -> std::unique_ptr<QxUndoRecord> {
            // Noted before the record is built, so it shows the drawing lock as it stood when the
            // command asked for the swap, not after the command returned.
            lockDepthAtReplacement = views.lockDepth;
            return std::make_unique<PartCmdSwapRecord>(doc, partIndex, std::move(figures));
        });
    }
    // An empty maker replaces the one that points into this fixture, so no later call can reach a
    // destroyed object.
    ~PartCommandsTest() override { installReplacePartUndoRecordMaker({}); }

    // Returns the index of the new figure, which is the last one: with two figures already present
    // the result is 2. The index holds only until a figure before it is removed.
    int addPoint(double x, double y, bool selected = true) {
        document->addFigure(new QxPointFigure(Qx3DPoint{x, y, 0}));
        document->getFigureList().back()->select(selected);
        return static_cast<int>(document->getFigureList().size()) - 1;
    }
    QxModelFigure* figure(int index) {
        return document->getFigureList()[static_cast<std::size_t>(index)];
    }
    // The single point at (9, 9, 9) lies away from every point the tests select, so old and new
    // contents of the part can be told apart.
    QxPart* addPart(const std::u16string& name) {
        auto part = std::make_unique<QxPart>();
        part->name = name;
        part->setFigures({new QxPointFigure(Qx3DPoint{9, 9, 9})}, false);
        document->getPartList().push_back(part.release());
        return document->getPartList().back();
    }
    // A current system turned a quarter about z: its x axis is world y.
    void useTurnedCoordinateSystem() {
        // The system's x runs along world y and its y along world -x, so world (1, 0, 0) reads as
        // (0, -1, 0) in it.
        const double columns[16] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        // ASSERT_TRUE returns from the enclosing function, so this helper has to be void, and a
        // failure here ends only the helper, not the calling test.
        ASSERT_TRUE(document->addUserCoordinateSystem(
            std::make_unique<QxUserCoordinateSystem>(u"回転", Qx3DTMatrix(columns))));
        // The system just added is the last in the list, so its index is the size less one.
        ASSERT_TRUE(document->selectUserCoordinateSystem(
            static_cast<int>(document->getUserCoordinateSystems().size()) - 1, false));
    }
    // Needs at least one history entry; with a count of 0 the subtraction would wrap to a huge
    // index.
    std::u16string lastHistoryEntry() const {
        return historyEntry(static_cast<std::size_t>(document->undoHistory().count()) - 1);
    }

    // Stays -1 until the maker is called, so -1 proves that no replacement was attempted, while 0
    // would mean one without a lock.
    int lockDepthAtReplacement = -1;
};

// The points at x = 0 and x = 2 have their box centre at (1, 0, 0). That is the proposed base, and
// it becomes the part's origin, so the copies land at x = -1 and x = 1.
TEST_F(PartCommandsTest, APartHoldsUngroupedCopiesAndTheSecondIsProposedWithNumberTwo) {
    auto* group = new QxGroupNode(u"一", 0);
    document->getGroupList().push_back(group);
    const int p = addPoint(0, 0);
    const int q = addPoint(2, 0);
    group->addMember(figure(p), true);
    group->addMember(figure(q), true);
    std::vector<std::u16string> proposed;
    std::vector<Qx3DPoint> proposedBase;
    // One script serves both runs of the command and appends on each, so index 0 belongs to the
    // first part and index 1 to the second.
    ScriptedFormDialog<QxCreateBlockForm> dialog([&](QxCreateBlockForm& form) {
        proposed.push_back(form.name);
        proposedBase.push_back({form.basePoint[0], form.basePoint[1], form.basePoint[2]});
        return true;
    });

    onMakePart(*document);
    ASSERT_EQ(document->getPartList().size(), 1u);
    QxPart* part = document->getPartList()[0];
    EXPECT_EQ(part->name, u"パーツ1");
    ASSERT_EQ(part->figures.size(), 2u);
    // The originals are in a group, so a copy that kept its membership would show up here.
    for (const QxModelFigure* copy : part->figures)
        EXPECT_EQ(copy->getGroup(), nullptr);
    document_test::expectPoint(proposedBase[0], 1, 0, 0);
    document_test::expectPoint(partCmdVertex(part->figures[0]), -1, 0, 0);
    document_test::expectPoint(partCmdVertex(part->figures[1]), 1, 0, 0);
    // The selected figures stay as they were.
    ASSERT_EQ(document->getFigureList().size(), 2u);
    EXPECT_EQ(figure(p)->getGroup(), group);
    EXPECT_EQ(figure(q)->getGroup(), group);
    EXPECT_EQ(lastHistoryEntry(), u"1 パーツ作成");
    EXPECT_TRUE(document->isModified());
    // No lock and no redraw: the model did not change.
    EXPECT_FALSE(views.called("lockDrawing"));
    EXPECT_FALSE(views.called("redrawAll"));

    // The selection is untouched by the first run, so the command can simply be repeated; only the
    // proposed name moves on.
    onMakePart(*document);
    ASSERT_EQ(proposed.size(), 2u);
    EXPECT_EQ(proposed[1], u"パーツ2");
    EXPECT_EQ(document->getPartList().size(), 2u);

    // Each creation is its own history entry, so one undo removes the second part and leaves the
    // first.
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(document->getPartList().size(), 1u);
}

// The run count shows that the dialog was really opened and that the refusal, not a missing
// selection, kept the part from being made.
TEST_F(PartCommandsTest, CancelledCreationMakesNoPart) {
    addPoint(0, 0);
    ScriptedFormDialog<QxCreateBlockForm> dialog([](QxCreateBlockForm&) { return false; });
    onMakePart(*document);
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_TRUE(document->getPartList().empty());
    EXPECT_TRUE(document->undoHistory().count() == 0);
}

// Both commands offer the base in the current system but use it differently. Creation stores
// coordinates of the turned system relative to the base; replacement subtracts the base's world
// position (1, 0, 0) and keeps the world axes.
TEST_F(PartCommandsTest, ATurnedSystemTurnsTheNewPartButOnlyMovesTheReplacement) {
    useTurnedCoordinateSystem();
    addPoint(0, 0);
    addPoint(2, 0);
    Qx3DPoint createBase;
    ScriptedFormDialog<QxCreateBlockForm> create([&](QxCreateBlockForm& form) {
        createBase = {form.basePoint[0], form.basePoint[1], form.basePoint[2]};
        return true;
    });
    onMakePart(*document);
    // The box centre (1, 0, 0) is (0, -1, 0) in the turned system.
    document_test::expectPoint(createBase, 0, -1, 0, 1e-9);
    ASSERT_EQ(document->getPartList().size(), 1u);
    QxPart* made = document->getPartList()[0];
    ASSERT_EQ(made->figures.size(), 2u);
    // World (0, 0, 0) is also the origin of the turned system, and less the base (0, -1, 0) it
    // gives (0, 1, 0). World (2, 0, 0) reads (0, -2, 0) there and gives (0, -1, 0).
    document_test::expectPoint(partCmdVertex(made->figures[0]), 0, 1, 0, 1e-9);
    document_test::expectPoint(partCmdVertex(made->figures[1]), 0, -1, 0, 1e-9);

    Qx3DPoint replaceBase;
    ScriptedFormDialog<QxReplaceBlockForm> replace([&](QxReplaceBlockForm& form) {
        replaceBase = {form.basePoint[0], form.basePoint[1], form.basePoint[2]};
        // The form's base is left as proposed, so the result depends only on how the command
        // converts it back to world coordinates.
        form.partIndex = 0;
        return true;
    });
    onReplacePart(*document);
    document_test::expectPoint(replaceBase, 0, -1, 0, 1e-6);
    ASSERT_EQ(made->figures.size(), 2u);
    // The same two points now give (0, 0, 0) - (1, 0, 0) = (-1, 0, 0) and (2, 0, 0) - (1, 0, 0) =
    // (1, 0, 0). The part object is the same one; only its figures were exchanged.
    document_test::expectPoint(partCmdVertex(made->figures[0]), -1, 0, 0, 1e-6);
    document_test::expectPoint(partCmdVertex(made->figures[1]), 1, 0, 0, 1e-6);
}

TEST_F(PartCommandsTest, ReplacementSwapsUnderTheLockAndUndoBringsTheOldFiguresBack) {
    QxPart* part = addPart(u"パーツ1");
    // Kept to compare addresses after the undo: the old figure itself must come back, not an equal
    // copy.
    QxModelFigure* original = part->figures[0];
    auto* group = new QxGroupNode(u"一", 0);
    document->getGroupList().push_back(group);
    const int p = addPoint(1, 1);
    group->addMember(figure(p), true);
    auto* placed = new QxPartFigure(new QxPartReference(part));
    document->addFigure(placed);
    // A placed figure of the part exists but is not selected, so it must neither be offered to the
    // form nor block the replacement.
    placed->select(false);
    std::vector<QxPartFigure*> offered;
    ScriptedFormDialog<QxReplaceBlockForm> replace([&](QxReplaceBlockForm& form) {
        offered = form.selectedPartFigures;
        // The script overrides the proposed base with (1, 0, 0), so the selected point (1, 1, 0)
        // must arrive in the part as (0, 1, 0).
        form.basePoint[0] = 1;
        form.basePoint[1] = 0;
        form.basePoint[2] = 0;
        form.partIndex = 0;
        return true;
    });
    onReplacePart(*document);
    EXPECT_TRUE(offered.empty());
    // The two depths together show that the swap ran inside the drawing lock and that the command
    // released it afterwards.
    EXPECT_GT(lockDepthAtReplacement, 0);
    EXPECT_EQ(views.lockDepth, 0);
    EXPECT_TRUE(views.called("redrawAll"));
    ASSERT_EQ(part->figures.size(), 1u);
    EXPECT_EQ(part->figures[0]->getGroup(), nullptr);
    document_test::expectPoint(partCmdVertex(part->figures[0]), 0, 1, 0);
    EXPECT_EQ(figure(p)->getGroup(), group);
    EXPECT_EQ(lastHistoryEntry(), u"1 パーツの置き換え");
    EXPECT_TRUE(document->isSceneChanged());
    EXPECT_TRUE(document->isModified());

    ASSERT_TRUE(document->undoLastEdit());
    ASSERT_EQ(part->figures.size(), 1u);
    EXPECT_EQ(part->figures[0], original);
}

// The selected figure draws the very part that is chosen for replacement. Accepting it would make
// the part contain itself, so the command must leave the figures and the history alone.
TEST_F(PartCommandsTest, APartCannotTakeAFigureThatDrawsItself) {
    QxPart* part = addPart(u"パーツ1");
    auto* placed = new QxPartFigure(new QxPartReference(part));
    document->addFigure(placed);
    placed->select(true);
    std::vector<QxPartFigure*> offered;
    ScriptedFormDialog<QxReplaceBlockForm> replace([&](QxReplaceBlockForm& form) {
        offered = form.selectedPartFigures;
        form.partIndex = 0;
        return true;
    });
    QxModelFigure* original = part->figures[0];
    onReplacePart(*document);
    // The selected placed figure does reach the form, so the refusal comes after the choice of
    // part.
    EXPECT_EQ(offered, std::vector<QxPartFigure*>{placed});
    ASSERT_EQ(part->figures.size(), 1u);
    EXPECT_EQ(part->figures[0], original);
    EXPECT_TRUE(document->undoHistory().count() == 0);
}

TEST_F(PartCommandsTest, AChosenIndexOutsideThePartsChangesNothing) {
    addPart(u"パーツ1");
    addPoint(0, 0);
    // With one part the only valid index is 0; the values tried are the neighbours on both sides,
    // below zero and equal to the size.
    for (const int index : {-1, 1}) {
        // A new script in each round starts its run count afresh, so a count of 1 holds for both
        // indices.
        ScriptedFormDialog<QxReplaceBlockForm> replace([index](QxReplaceBlockForm& form) {
            form.partIndex = index;
            return true;
        });
        onReplacePart(*document);
        EXPECT_EQ(replace.runs, 1);
        EXPECT_EQ(lockDepthAtReplacement, -1);
        EXPECT_TRUE(document->undoHistory().count() == 0);
    }
}

// Both scripts would accept, so zero runs can only mean that the commands stopped earlier, after
// asking for a selection limited to the types a part can hold.
TEST_F(PartCommandsTest, OnlyLightsSelectedOpensNoDialog) {
    addPart(u"パーツ1");
    document->addFigure(new QxLightFigure());
    document->getFigureList().back()->select(true);
    ScriptedFormDialog<QxCreateBlockForm> create([](QxCreateBlockForm&) { return true; });
    ScriptedFormDialog<QxReplaceBlockForm> replace([](QxReplaceBlockForm& form) {
        form.partIndex = 0;
        return true;
    });
    onMakePart(*document);
    onReplacePart(*document);
    EXPECT_EQ(create.runs, 0);
    EXPECT_EQ(replace.runs, 0);
    EXPECT_EQ(views.lastSelectionRequest.anyType, false);
    EXPECT_EQ(views.lastSelectionRequest.figureTypes, partFigureTypes());
    EXPECT_EQ(document->getPartList().size(), 1u);
}

TEST_F(PartCommandsTest, ThePartsListOpensOnlyWithParts) {
    QxViewManagerServices* shownFor = nullptr;
    ScriptedFormDialog<QxBlockTableForm> table([&](QxBlockTableForm& form) {
        // The form's view manager is compared by address, which shows that the list was opened on
        // the document's own views.
        shownFor = &form.views;
        return true;
    });
    onShowPartsList(*document);
    EXPECT_EQ(table.runs, 0);
    addPart(u"パーツ1");
    onShowPartsList(*document);
    EXPECT_EQ(table.runs, 1);
    EXPECT_EQ(shownFor, &views);
}

TEST_F(PartCommandsTest, RulesFollowTheVisibleTypesAndTheParts) {
    // The first three flags say what the document contains, the last three what each rule must
    // answer.
    struct Case {
        bool light;
        bool point;
        bool part;
        bool make;
        bool list;
        bool replace;
    };
    // Making a part needs a shown figure that a part can take, which a light is not; listing and
    // replacing need an existing part. Replacing is therefore enabled even with only a light and a
    // part.
    const Case cases[] = {
        {true, false, false, false, false, false},
        {true, false, true, false, true, true},
        {false, true, false, true, false, false},
        {false, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        document->clearDocument();
        document->resetMaterials();
        if (c.light)
            document->addFigure(new QxLightFigure());
        // The point is left unselected, so the rule for making a part must go by what is shown,
        // not by what is selected.
        if (c.point)
            addPoint(0, 0, false);
        if (c.part)
            addPart(u"パーツ1");
        // The figure counts are refreshed after the last addition and before the rules are asked,
        // so that they describe this case and not the previous one.
        document->updateFigureStatistics();
        SCOPED_TRACE(std::to_string(c.light) + std::to_string(c.point) + std::to_string(c.part));
        EXPECT_EQ(onUpdateMakePart(*document), c.make);
        EXPECT_EQ(onUpdateShowPartsList(*document), c.list);
        EXPECT_EQ(onUpdateReplacePart(*document), c.replace);
    }
}

} // namespace
