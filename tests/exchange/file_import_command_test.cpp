// "読み込み(R)...": the files read into a private list, placed at the 3D
// cursor (or left where the files put them), merged as one undo step with
// unique group names; a failing first file records nothing, a later one ends
// the reading and keeps what was read.

#include "exchange/QxFileMenuCommands.h"
#include "exchange/QxImportPlacement.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentLoader.h"
#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "document/QxWqzFileIO.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxJointFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/materials/QxMaterial.h"
#include "figures/groups/QxPart.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/materials/QxTexture.h"
#include "geometry/QxImageBuffer.h"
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
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// The history box numbers its entries.
inline constexpr char16_t readHistoryEntry[] = u"1 ファイルの読み込み";

// Starts inverted, so the first figure replaces both ends on each axis. With no figure it stays
// inverted instead of looking like a box at the origin.
struct Box {
    double min[3] = {1e300, 1e300, 1e300};
    double max[3] = {-1e300, -1e300, -1e300};
};

// Joins the boxes of the figures from index `first` on, which lets a test measure just what an
// import appended. `getBoundingBox` delivers the maxima before the minima, hence the order of the
// arguments.
Box boxOf(const std::vector<QxModelFigure*>& figures, std::size_t first) {
    Box box;
    for (std::size_t i = first; i < figures.size(); ++i) {
        double mx[3];
        double mn[3];
        figures[i]->getBoundingBox(mx[0], mx[1], mx[2], mn[0], mn[1], mn[2]);
        for (int k = 0; k < 3; ++k) {
            box.min[k] = std::min(box.min[k], mn[k]);
            box.max[k] = std::max(box.max[k], mx[k]);
        }
    }
    return box;
}

// Fixture for running the import command against fake dialogs. The write helpers build a source
// document, save it in the test folder and return its path; `runImport` queues the dialog answers
// and starts the command; the rest sets the 3D cursor and reads the history and the update
// bracket.
class FileImportCommandTest : public DocumentFixture {
protected:
    // The placement choices live outside the document and carry over from one import to the next,
    // so a test has to start from the defaults whatever ran before it.
    FileImportCommandTest() { importPlacementChoices() = QxImportPlacementChoices{}; }
    // Puts back both pieces of state that outlive a test: the placement choices and the reader
    // table, in which one test registers a csv reader of its own.
    ~FileImportCommandTest() override {
        importPlacementChoices() = QxImportPlacementChoices{};
        resetFileReaderTable();
    }

    // Writes a native document built by `fill` (which gets the source
    // document and its first material).
    template <typename Fill> std::string writeSource(const std::string& name, Fill fill) {
        // The source is a document of its own with an autosave path made from the file name, so it
        // shares neither figures nor autosave file with the document under test. It is gone when
        // the helper returns; only the saved file remains.
        CMy3DViewDoc source(root.file("autosave-" + name));
        fill(source, source.getMaterialList().front());
        const std::string path = root.file(name);
        QxWqzFileIO(true).writeDocument(path, nullptr, source);
        return path;
    }
    std::string writePoints(const std::string& name, const std::vector<Qx3DPoint>& points) {
        return writeSource(name, [&](CMy3DViewDoc& source, QxMaterial* material) {
            for (const Qx3DPoint& p : points)
                source.getFigureList().push_back(new QxPointFigure(p, material));
        });
    }
    // One line segment between two corners: its box is exactly theirs.
    std::string writeSegment(const std::string& name, const Qx3DPoint& a, const Qx3DPoint& b) {
        return writeSource(name, [&](CMy3DViewDoc& source, QxMaterial* material) {
            source.getFigureList().push_back(new QxLineSegmentFigure(Qx3DSegment(a, b), material));
        });
    }
    // Gives every group one point at the origin. The point goes into the group and into the figure
    // list too, since membership alone does not list it among the document's figures.
    std::string writeGroups(const std::string& name, const std::vector<std::u16string>& groups) {
        return writeSource(name, [&](CMy3DViewDoc& source, QxMaterial* material) {
            for (const std::u16string& g : groups) {
                auto* node = new QxGroupNode(g, 0);
                source.getGroupList().push_back(node);
                auto* member = new QxPointFigure(Qx3DPoint(0, 0, 0), material);
                node->addMember(member, false);
                source.getFigureList().push_back(member);
            }
        });
    }

    // Runs Import with these files and this answer of the placement dialog.
    void runImport(const std::vector<std::string>& paths, int where, int how) {
        // Both answers must be queued before the command starts, because it asks for them while it
        // runs. For `where`, 0 places the figures at the 3D cursor and 1 keeps the file's
        // coordinates; for `how`, 0 fits the size, 1 takes the position only and 2 keeps the
        // proportions.
        prompts.openPaths.push_back(paths);
        prompts.placementChoices.emplace_back(where, how);
        OnFileImport(*document);
    }

    // The cursor is a box of edge 4 centred on the point and turned about z by `angleZ` radians.
    // Expected boxes depend on that edge: at centre (10, 20, 30) without a turn it spans 8 to 12,
    // 18 to 22 and 28 to 32.
    void setCursor(double x, double y, double z, double angleZ) {
        views.cursorCentre[0] = x;
        views.cursorCentre[1] = y;
        views.cursorCentre[2] = z;
        views.cursorAngles[0] = 0;
        views.cursorAngles[1] = 0;
        views.cursorAngles[2] = angleZ;
        for (double& w : views.cursorSize)
            w = 4;
    }

    std::size_t recordCount() const {
        return document->undoHistory().historyBox().recordEntryCount();
    }

    // Equal counts alone would accept an end that came before its begin, so the depth and the
    // fake's nesting flag are checked with them.
    bool bracketBalanced() const {
        return views.updateDepth == 0 && !views.nestingError &&
               views.count("beginUpdate") == views.count("endUpdate");
    }
};

TEST_F(FileImportCommandTest, PlacesTheImportedBoxAsChosen) {
    struct Case {
        const char* name;
        Qx3DPoint a;
        Qx3DPoint b;
        double angleZ;
        int where;
        int how;
        Box expected;
    };
    // These two corners span 2 x 1 x 1, with unequal edges so that scaling and turning leave
    // different boxes.
    const Qx3DPoint low(-1, -0.5, -0.5);
    const Qx3DPoint high(1, 0.5, 0.5);
    // The imported box is centred on the cursor in x and y but stands on its bottom face, z = 30 -
    // 2 = 28. Keeping proportions scales 2 x 1 x 1 by 4 / 2 = 2 to 4 x 2 x 2, so z runs from 28 to
    // 30. The flat square also doubles, and its zero height stays zero. Position only keeps the
    // size, and the quarter turn swaps the edges in x and y: x spans 1 around 10, y spans 2 around
    // 20.
    const Case cases[] = {
        {"keep proportions", low, high, 0, 0, 2, {{8, 19, 28}, {12, 21, 30}}},
        {"fit the size of a flat square",
         Qx3DPoint(-1, -1, 0),
         Qx3DPoint(1, 1, 0),
         0,
         0,
         0,
         {{8, 18, 28}, {12, 22, 28}}},
        {"position only, cursor turned 90 degrees about z",
         low,
         high,
         M_PI / 2,
         0,
         1,
         {{9.5, 19, 28}, {10.5, 21, 29}}},
        {"keep the file's coordinates", low, high, 0, 1, 1, {{-1, -0.5, -0.5}, {1, 0.5, 0.5}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = writeSegment("box" + std::to_string(n++) + ".kme", c.a, c.b);
        setCursor(10, 20, 30, c.angleZ);
        // Nothing is undone between the cases, so earlier segments are still in the list; only the
        // figure from this index on belongs to the current case.
        const std::size_t first = document->getFigureList().size();
        runImport({path}, c.where, c.how);
        ASSERT_EQ(document->getFigureList().size(), first + 1);
        const Box box = boxOf(document->getFigureList(), first);
        // A tolerance is needed because the cosine of `M_PI / 2` is not exactly zero in floating
        // point, so the turned corners may be off by a rounding error.
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(box.min[k], c.expected.min[k], 1e-9) << "axis " << k;
            EXPECT_NEAR(box.max[k], c.expected.max[k], 1e-9) << "axis " << k;
        }
    }
    EXPECT_TRUE(bracketBalanced());
}

// The imported "G" clashes with the existing one and becomes "G(1)", while "H" is free and keeps
// its name. The group already in the document is not the one renamed, and the imported groups
// follow it in file order.
TEST_F(FileImportCommandTest, ImportedGroupsGetUniqueNames) {
    auto* existing = new QxGroupNode(u"G", 0);
    document->getGroupList().push_back(existing);
    const std::string path = writeGroups("groups.kme", {u"G", u"H"});
    runImport({path}, 1, 0);
    const auto& groups = document->getGroupList();
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0], existing);
    EXPECT_EQ(groups[0]->name, u"G");
    EXPECT_EQ(groups[1]->name, u"G(1)");
    EXPECT_EQ(groups[2]->name, u"H");
}

TEST_F(FileImportCommandTest, BoneMembersFollowTheirBoneWhileTheJointFigureMoves) {
    // The source lists just the point as a figure and marks its group as a bone; the joint figure
    // looked for below is not added here.
    const std::string path = writeSource("bone.kme", [](CMy3DViewDoc& source, QxMaterial* m) {
        auto* bone = new QxGroupNode(u"骨", 1);
        bone->isBone = true;
        source.getGroupList().push_back(bone);
        auto* member = new QxPointFigure(Qx3DPoint(1, 0, 0), m);
        bone->addMember(member, false);
        source.getFigureList().push_back(member);
    });
    setCursor(10, 20, 30, 0);
    // Position only, so a transformed point would be shifted towards (10, 20, 30) without being
    // scaled.
    runImport({path}, 0, 1);

    QxJointFigure* joint = nullptr;
    QxPointFigure* member = nullptr;
    // Searched by type, because the test does not rely on the order in which the joint figure and
    // the point are listed.
    for (QxModelFigure* f : document->getFigureList()) {
        if (auto* j = dynamic_cast<QxJointFigure*>(f))
            joint = j;
        if (auto* p = dynamic_cast<QxPointFigure*>(f))
            member = p;
    }
    ASSERT_NE(joint, nullptr);
    ASSERT_NE(member, nullptr);
    ASSERT_NE(member->getGroup(), nullptr);
    EXPECT_TRUE(member->getGroup()->isBoneJoint());
    // The member is not transformed: it follows its bone.
    EXPECT_EQ(member->getPoint(), Qx3DPoint(1, 0, 0));
    // The joint figure moved with the placement, towards the cursor.
    std::vector<Qx3DPoint> jointPoints;
    joint->getVertices(jointPoints);
    ASSERT_FALSE(jointPoints.empty());
    // Loose bounds: they show that the joint went towards the cursor at (10, 20) without fixing
    // the shape of the joint figure or the order of its vertices.
    EXPECT_GT(jointPoints.front().x, 5.0);
    EXPECT_GT(jointPoints.front().y, 15.0);
}

// A file that brings groups, a part, a coordinate system, a material and a
// texture, read together with one whose reader brings a background image:
// one history entry; Undo takes everything out and swaps the background
// back, Redo puts it all back.
TEST_F(FileImportCommandTest, OneUndoStepTakesEverythingOutAndRedoPutsItBack) {
    // The reader works in two steps. The first callback fills the batch and reports success; the
    // background image is set in the second, which is handed the document. Undo therefore has to
    // cover a change that was not part of the batch.
    registerFileReader(
        QxFileKind::csv,
        [](QxFileReadContext& context) {
            context.batch.figures.push_back(
                std::make_unique<QxPointFigure>(Qx3DPoint(5, 5, 5), context.firstMaterial));
            return true;
        },
        [](QxReadFinishContext& finish) {
            finish.document.backgroundImage = std::make_unique<QxImageBuffer>(3, 3);
        });
    const std::string rich = writeSource("rich.kme", [](CMy3DViewDoc& source, QxMaterial* m) {
        auto* red = new QxMaterial(u"赤");
        source.getMaterialList().push_back(red);
        auto* texture = new QxTexture(QxImageBuffer(2, 2), nullptr);
        texture->name = u"T";
        source.getTextureList().push_back(texture);
        source.getGroupList().push_back(new QxGroupNode(u"G", 0));
        auto* part = new QxPart();
        part->name = u"P";
        part->setFigures({new QxPointFigure(Qx3DPoint(0, 0, 0), m)}, true);
        source.getPartList().push_back(part);
        Qx3DTMatrix shift;
        makeTranslationMatrix(shift, 5.0, 0.0, 0.0);
        source.getUserCoordinateSystems().push_back(
            std::make_unique<QxUserCoordinateSystem>(u"S1", shift));
        source.getFigureList().push_back(new QxPointFigure(Qx3DPoint(1, 2, 3), red));
    });
    const std::string withBackground = root.file("background.csv");
    // The temporary stream is destroyed at the end of the statement, so the file is closed before
    // the import starts. Its text does not matter, as the registered reader does not open it.
    std::ofstream(withBackground) << "x\n";

    document->backgroundImage = std::make_unique<QxImageBuffer>(2, 2);
    // Kept to compare identity: Undo must bring back this very image object, not an equal copy.
    const QxImageBuffer* oldBackground = document->backgroundImage.get();
    // These are copies of the lists, so they keep the state before the import while the document's
    // own lists change.
    const auto figures = document->getFigureList();
    const auto groups = document->getGroupList();
    const auto parts = document->getPartList();
    const auto materials = document->getMaterialList();
    const auto textures = document->getTextureList();
    const std::size_t systems = document->getUserCoordinateSystems().size();

    // The file's two materials ("デフォルト" and "赤") are both appended.
    runImport({rich, withBackground}, 1, 0);
    // Two files were read, yet there is a single record, so one Undo has to take back both.
    ASSERT_EQ(recordCount(), 1u);
    EXPECT_EQ(document->undoHistory().historyBox().recordEntry(0), readHistoryEntry);
    EXPECT_TRUE(document->isModified());
    // One point comes from each file. The point inside the part belongs to the part and is not
    // counted among the document's figures.
    EXPECT_EQ(document->getFigureList().size(), figures.size() + 2);
    EXPECT_EQ(document->getGroupList().size(), groups.size() + 1);
    EXPECT_EQ(document->getPartList().size(), parts.size() + 1);
    EXPECT_EQ(document->getMaterialList().size(), materials.size() + 2);
    EXPECT_EQ(document->getTextureList().size(), textures.size() + 1);
    EXPECT_EQ(document->getUserCoordinateSystems().size(), systems + 1);
    ASSERT_NE(document->backgroundImage, nullptr);
    const QxImageBuffer* newBackground = document->backgroundImage.get();
    EXPECT_NE(newBackground, oldBackground);
    EXPECT_TRUE(bracketBalanced());
    EXPECT_TRUE(views.called("updateBackgroundImage"));
    // Holds the figure pointers in order, so the check after Redo demands the same objects in the
    // same places rather than figures read anew.
    const auto afterImport = document->getFigureList();

    ASSERT_TRUE(document->undoLastEdit());
    // Compared pointer by pointer: the lists must hold the earlier entries in their earlier order,
    // not merely as many of them.
    EXPECT_EQ(document->getFigureList(), figures);
    EXPECT_EQ(document->getGroupList(), groups);
    EXPECT_EQ(document->getPartList(), parts);
    EXPECT_EQ(document->getMaterialList(), materials);
    EXPECT_EQ(document->getTextureList(), textures);
    EXPECT_EQ(document->getUserCoordinateSystems().size(), systems);
    EXPECT_EQ(document->backgroundImage.get(), oldBackground);

    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_EQ(document->getFigureList(), afterImport);
    EXPECT_EQ(document->getGroupList().size(), groups.size() + 1);
    EXPECT_EQ(document->getPartList().size(), parts.size() + 1);
    EXPECT_EQ(document->getMaterialList().size(), materials.size() + 2);
    EXPECT_EQ(document->getTextureList().size(), textures.size() + 1);
    EXPECT_EQ(document->getUserCoordinateSystems().size(), systems + 1);
    EXPECT_EQ(document->backgroundImage.get(), newBackground);
}

TEST_F(FileImportCommandTest, PlacementChoicesAreKeptForTheNextImport) {
    // Checked on a fresh object, since the first dialog below is expected to show exactly these
    // defaults.
    EXPECT_EQ(QxImportPlacementChoices{}.where, 1);
    EXPECT_EQ(QxImportPlacementChoices{}.how, 0);
    const std::string path = writePoints("a.kme", {Qx3DPoint(0, 0, 0)});
    runImport({path}, 0, 2);
    runImport({path}, 1, 2);
    using Shown = std::vector<std::pair<int, int>>;
    // The first dialog shows the defaults {1, 0}; its answer {0, 2} is what the second dialog
    // shows. The second answer {1, 2} appears in no dialog here, so it is read from the stored
    // choices below.
    EXPECT_EQ(prompts.shownPlacements, (Shown{{1, 0}, {0, 2}}));
    EXPECT_EQ(importPlacementChoices().where, 1);
    EXPECT_EQ(importPlacementChoices().how, 2);
}

TEST_F(FileImportCommandTest, CancelledDialogChangesNothing) {
    // An empty list of paths is the fake's answer for a cancelled file dialog.
    prompts.openPaths.push_back({});
    OnFileImport(*document);
    EXPECT_TRUE(document->getFigureList().empty());
    EXPECT_TRUE(recordCount() == 0);
    // Without a file there is nothing to place, so the second dialog must not open.
    EXPECT_TRUE(prompts.shownPlacements.empty());
    EXPECT_EQ(prompts.openFilters, std::vector<std::u16string>{fileOpenFilter});
    EXPECT_TRUE(views.called("resetInteractionUnlessPersistent"));
    EXPECT_TRUE(bracketBalanced());
    EXPECT_FALSE(document->isModified());
}

// A failing or cancelled first file ends the command with the document as
// it was: no figure, no record, the background image back, no dialog.
TEST_F(FileImportCommandTest, FailingOrCancelledFirstFileRecordsNothing) {
    const std::string good = writePoints("good.kme", {Qx3DPoint(1, 1, 1)});
    const std::string damaged = root.file("damaged.kme");
    std::ofstream(damaged) << "not a document";
    struct Case {
        const char* name;
        std::string first;
        bool cancel;
    };
    const Case cases[] = {
        {"missing", root.file("missing.kme"), false},
        {"damaged", damaged, false},
        {"cancelled", good, true},
    };
    document->backgroundImage = std::make_unique<QxImageBuffer>(2, 2);
    const QxImageBuffer* background = document->backgroundImage.get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cancelled case uses a readable file, so only the cancelled progress can end it; the
        // other two fail on the file itself.
        prompts.cancelNextProgress = c.cancel;
        // A good file waits behind the failing one. Had the reading gone on, its point would be in
        // the figure list.
        prompts.openPaths.push_back({c.first, good});
        OnFileImport(*document);
        EXPECT_TRUE(document->getFigureList().empty());
        EXPECT_TRUE(document->getGroupList().empty());
        // Only the material the document had from the start; a material from an abandoned read
        // must not stay behind.
        EXPECT_EQ(document->getMaterialList().size(), 1u);
        EXPECT_TRUE(recordCount() == 0);
        EXPECT_EQ(document->backgroundImage.get(), background);
        // The reading comes before the placement question, so a failed read ends the command
        // without asking it.
        EXPECT_TRUE(prompts.shownPlacements.empty());
        EXPECT_FALSE(document->isModified());
        EXPECT_TRUE(bracketBalanced());
    }
    // One read each: the good second file was never read.
    EXPECT_EQ(prompts.progressTitles.size(), 3u);
}

TEST_F(FileImportCommandTest, LaterFailureEndsTheReadingAndKeepsWhatWasRead) {
    const std::string first = writePoints("first.kme", {Qx3DPoint(1, 1, 1), Qx3DPoint(2, 2, 2)});
    const std::string third = writePoints("third.kme", {Qx3DPoint(3, 3, 3)});
    // The missing file stands between two good ones: the first contributes its two points, the
    // second ends the reading, and the third must not be opened, which the two progress titles
    // confirm.
    runImport({first, root.file("missing.kme"), third}, 1, 0);
    ASSERT_EQ(document->getFigureList().size(), 2u);
    EXPECT_EQ(prompts.progressTitles.size(), 2u);
    EXPECT_EQ(prompts.errors, std::vector<std::u16string>{u"ファイルが開けません。"});
    // The partial result is recorded like a full import, so one Undo removes the figures that were
    // kept.
    ASSERT_EQ(recordCount(), 1u);
    EXPECT_EQ(document->undoHistory().historyBox().recordEntry(0), readHistoryEntry);
    EXPECT_TRUE(document->isModified());
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_TRUE(document->getFigureList().empty());
}

TEST_F(FileImportCommandTest, WithoutViewsOrPromptsNothingBreaks) {
    const std::string path = writePoints("a.kme", {Qx3DPoint(1, 2, 3)});
    document->setViewManager(nullptr);
    prompts.openPaths.push_back({path});
    // Asks for placement at the cursor, which cannot be met because there is no view manager to
    // supply one.
    prompts.placementChoices.emplace_back(0, 0);
    OnFileImport(*document);
    // No cursor without views: the figure keeps the file's place.
    ASSERT_EQ(document->getFigureList().size(), 1u);
    EXPECT_EQ(static_cast<QxPointFigure*>(document->getFigureList().front())->getPoint(),
              Qx3DPoint(1, 2, 3));

    document->setPrompts(nullptr);
    // Without prompts there is no way to ask for files, so the second call has to return without
    // adding to the figure from the first.
    OnFileImport(*document);
    EXPECT_EQ(document->getFigureList().size(), 1u);
}

// Balls read into a document whose field holds balls, by the command and by
// the read that goes straight into the document, swept with every allocation
// refused, once and from then on: the read ends in the history, or by an
// exception with the document as it was (figures, groups, the balls' field
// flags, the update bracket closed); the next update makes the surface the
// document had.
TEST_F(FileImportCommandTest, RunningOutAnywhereAmongMetaballsLeavesTheDocumentAsItWas) {
    // Puts a ball at (x, x / 2, 0), for example (3, 1.5, 0) for x = 3. The ball is neither in a
    // document nor in the field yet; the caller has to add it.
    const auto newBall = [](double x, QxMaterial* material) {
        auto* ball = new QxMetaBallFigure();
        ball->setShape(
            new QxMetaBallElement({Qx3DPoint(x, 0.5 * x, 0), 2.5}, {255, 255, 255}, nullptr));
        ball->setMaterial(material);
        return ball;
    };
    // The file holds three balls: those at x = 3 and 6 are members of its group, the one at -3 is
    // in none. The import thus has to handle both kinds.
    const std::string balls = writeSource("balls.kme", [&](CMy3DViewDoc& source, QxMaterial* m) {
        auto* node = new QxGroupNode(u"G", 0);
        source.getGroupList().push_back(node);
        for (const double x : {3.0, 6.0}) {
            QxModelFigure* ball = newBall(x, m);
            source.getFigureList().push_back(ball);
            node->addMember(ball, false);
        }
        source.getFigureList().push_back(newBall(-3.0, m));
    });
    document->metaballs().setVoxelSizeValue(1.25f);
    auto* group = new QxGroupNode(u"元", 0);
    document->getGroupList().push_back(group);
    // The document's own two balls are listed, grouped and then put into the field, so that the
    // state to preserve covers all three relations.
    for (const double x : {0.0, 9.0}) {
        QxModelFigure* ball = newBall(x, document->getMaterialList().front());
        document->addFigure(ball);
        group->addMember(ball, false);
        ball->addToMetaSurface(document.get());
    }
    using Surface = MetaSurfaceCorners;
    const auto surface = [&] { return updatedMetaSurfaceCornersOf(document->metaballs()); };
    const std::vector<QxModelFigure*> figures = document->getFigureList();
    const std::vector<QxGroupNode*> groups = document->getGroupList();
    std::vector<QxModelFigure*> members;
    group->getMembers(members);
    // The list checks are ASSERTs placed ahead of the loops because those follow the saved
    // pointers, which could dangle if a figure had been lost. An ASSERT in a lambda leaves only
    // the lambda, so the callers look at `HasFailure` afterwards.
    const auto expectAsBefore = [&](const Surface& want) {
        ASSERT_EQ(document->getFigureList(), figures);
        ASSERT_EQ(document->getGroupList(), groups);
        std::vector<QxModelFigure*> now;
        group->getMembers(now);
        EXPECT_EQ(now, members);
        for (QxModelFigure* figure : figures) {
            EXPECT_EQ(figure->getGroup(), group);
            EXPECT_TRUE(dynamic_cast<QxMetaFigure&>(*figure).isInField());
        }
        // Asks for the surface again after the failed read. Balls left over in the field, or
        // missing from it, would change the polygons or the corners.
        const Surface got = surface();
        EXPECT_EQ(got.polygons, want.polygons);
        EXPECT_EQ(got.corners, want.corners);
    };
    const Surface original = surface();
    // An empty surface would make the later comparisons pass without showing anything.
    ASSERT_GT(original.polygons, 0u);

    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"import command",
         [&] {
             // The command is run many times. A run that fails early may leave its answers in the
             // queues, and they would then be taken by the next run in place of its own.
             prompts.openPaths.clear();
             prompts.placementChoices.clear();
             runImport({balls}, 1, 0);
         }},
        {"read into the document", [&] { importFileWithUndo(balls, *document); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs the case once without a fault and counts its allocations, which sets the range of
        // the sweep. The document now holds the imported balls, as the next checks confirm.
        const std::uint64_t total = fault_injection::allocationsOf(c.run);
        ASSERT_EQ(recordCount(), 1u);
        ASSERT_EQ(document->getFigureList().size(), figures.size() + 3);
        // The two balls of the document and the three from the file are all in the field.
        ASSERT_EQ(document->metaballs().getMetaSurface()->getElementIndex().getCount(), 5);
        ASSERT_TRUE(document->undoLastEdit());
        // Emptying the history here lets a nonzero record count in the sweep mean that the run
        // just made has recorded something.
        document->undoHistory().clearUndoRecords();
        expectAsBefore(original);
        ASSERT_FALSE(HasFailure());
        ASSERT_GT(total, 10u);

        // Once, and from then on.
        for (const std::uint64_t failing : {1u, 0u}) {
            // Covers each allocation of the undisturbed run in turn, so a total of 50 would mean
            // 50 runs in each of the two modes.
            for (std::uint64_t point = 1; point <= total; ++point) {
                SCOPED_TRACE(testing::Message() << "allocation " << point << " of " << total
                                                << (failing == 0 ? ", persistent" : ""));
                {
                    // The block ends the fault before the checks, which allocate memory of their
                    // own and would otherwise fail for the wrong reason.
                    fault_injection::AllocationFault fault({point, 0, failing});
                    // Only running out of memory is an accepted way out; another kind of exception
                    // escapes and fails the test.
                    try {
                        c.run();
                    } catch (const std::bad_alloc&) {
                    }
                }
                // A read that failed and said so is recorded all the same.
                if (recordCount() != 0) {
                    ASSERT_TRUE(document->undoLastEdit());
                    document->undoHistory().clearUndoRecords();
                }
                expectAsBefore(original);
                EXPECT_TRUE(bracketBalanced());
                // Stops at the first point that goes wrong, because each run relies on the
                // document left unchanged by the one before, and later reports would only repeat
                // the damage.
                ASSERT_FALSE(HasFailure());
            }
        }
    }
}

} // namespace
