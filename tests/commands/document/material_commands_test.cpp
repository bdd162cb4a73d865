// The colour and material commands: colouring whole families (hidden figures
// included), the selection down to single triangles, part definitions, the
// material entry a new colour adds, and the chooser's preselection.

#include "commands/document/QxMaterialCommands.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxMaterialChooser.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/commands/document/command_test_support.h"
#include "tests/figures/triangle_mesh_fixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the colour and material commands with scripted answers and checks which figures, triangles
// or faces end up with which material. A colour is queued in the fixture's dialogs, or a
// MaterialCmdChooser is installed, before the command is called; an unanswered request counts as
// cancelled. A new colour's material is then looked up by its generated name and compared by
// pointer. Undo is checked as well, since the overrides that a command clears must come back. The
// chooser is installed outside the document, so each test that sets one removes it again.
constexpr std::uint32_t materialCmdRed = 0x0000ffu; // 0x00BBGGRR

// A flat mesh of `count` triangles (a strip along x).
QxTriangleMeshFigure* materialCmdMesh(int count) {
    auto* figure = new QxTriangleMeshFigure();
    figure->setShape(makeStrip(count));
    return figure;
}

// Two quadrilaterals side by side; face 1 has `own` as its material.
QxSDivSurfaceFigure* materialCmdSurface(QxMaterial* own) {
    // The unique_ptr owns the mesh while it is being built and gives it up in release below, when
    // the figure receives it.
    auto mesh = std::make_unique<QxSDivSurfaceMesh>(7);
    const std::vector<Qx3DPoint> positions{{0, 0, 0}, {1, 0, 0}, {2, 0, 0},
                                           {0, 1, 0}, {1, 1, 0}, {2, 1, 0}};
    // Face 0 gets an empty pair and so has no material of its own. The two faces share the edge
    // between points 1 and 4.
    mesh->build(positions, {{0, 1, 4, 3}, {1, 2, 5, 4}}, {4, 4}, {},
                {QxSDivFaceMaterial{}, QxSDivFaceMaterial{own, nullptr}});
    mesh->rebuildArrays();
    auto* figure = new QxSDivSurfaceFigure();
    figure->setShape(mesh.release());
    return figure;
}

// Null means that the face has no material of its own, which is how the tests recognise an
// override that was cleared or never set.
QxMaterial* materialCmdFaceMaterial(QxSDivSurfaceFigure& figure, int face) {
    QxSDivFaceMaterial pair;
    figure.controlMesh()->getFaceMaterial(face, pair);
    return pair.material;
}

// Stands in for the dialog: it records the index it was opened on and replies with answer. A
// negative answer, the default, acts as cancel and leaves chosenIndex untouched.
class MaterialCmdChooser : public QxMaterialChooser {
public:
    bool chooseMaterial(int preselectedIndex, int& chosenIndex) override {
        preselected.push_back(preselectedIndex);
        if (answer < 0)
            return false;
        chosenIndex = answer;
        return true;
    }
    int answer = -1;
    std::vector<int> preselected;
};

} // namespace

class MaterialCommandsTest : public CommandFixture {
protected:
    // Appends straight to the document's list, so the material takes the next index and no
    // creation entry comes from a command. Index 0 is already taken by the material that
    // firstMaterial returns.
    QxMaterial* addMaterial(const std::u16string& name) {
        auto* material = new QxMaterial(name);
        document->getMaterialList().push_back(material);
        return material;
    }
    std::size_t historySize() const {
        return static_cast<std::size_t>(document->undoHistory().count());
    }
    // Index 0 is the oldest record, so the records a command adds are found at the history size
    // taken before it ran.
    std::u16string recordName(std::size_t i) const {
        std::u16string name;
        document->undoHistory().record(static_cast<int>(i))->getName(name);
        return name;
    }
    QxMaterial* firstMaterial() { return document->getMaterialList().front(); }
};

TEST_F(MaterialCommandsTest, FaceColourReachesHiddenMeshesAndUndoBringsTheTriangleMaterialsBack) {
    QxMaterial* own = addMaterial(u"own");
    QxTriangleMeshFigure* mesh = materialCmdMesh(4);
    mesh->setMaterial(firstMaterial());
    mesh->setPartialMaterial(1, own);
    // Hidden on purpose: colouring a whole family must not skip figures that are out of sight.
    mesh->setVisible(false);
    document->addFigure(mesh);
    QxPointFigure* point = new QxPointFigure(Qx3DPoint{0, 0, 0});
    point->setMaterial(firstMaterial());
    document->addFigure(point);

    dialogs.colors.push_back(materialCmdRed);
    onSetFaceColorOfAll(*document);

    QxMaterial* red = document->findMaterialByName(u"赤255緑0青0");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(mesh->getMaterial(), red);
    // The override on triangle 1 has to go along with the change, or that triangle would keep the
    // material own while the rest turns red.
    EXPECT_EQ(mesh->getPartialMaterials(), nullptr);
    EXPECT_EQ(point->getMaterial(), firstMaterial()) << "points are not faces";
    // A depth of zero means that each view update begun by the command was also ended.
    EXPECT_EQ(views.updateDepth, 0);
    EXPECT_TRUE(views.called("waitForDrawingThreads"));
    EXPECT_FALSE(views.called("lockDrawing"));

    // A single undo takes back the assignment and the cleared override together. The red material
    // stays in the document because its creation lies one entry further down.
    document->undoLastEdit();
    EXPECT_EQ(mesh->getMaterial(), firstMaterial());
    ASSERT_NE(mesh->getPartialMaterials(), nullptr);
    EXPECT_EQ(mesh->getTrianglePartialMaterial(1), own);
    EXPECT_NE(document->findMaterialByName(u"赤255緑0青0"), nullptr)
        << "the material's creation is an entry of its own";
}

TEST_F(MaterialCommandsTest, ANewColourAddsItsMaterialEntryOnceBeforeTheCommandsEntry) {
    QxPointFigure* point = new QxPointFigure(Qx3DPoint{0, 0, 0});
    document->addFigure(point);
    const std::size_t before = historySize();
    dialogs.colors.push_back(materialCmdRed);
    onSetPointColorOfAll(*document);
    // Two entries for the first use, the creation before the change. Undoing in reverse then
    // removes the use of the material before the material itself.
    ASSERT_EQ(historySize(), before + 2);
    EXPECT_EQ(recordName(before), u"材質の作成");
    EXPECT_EQ(recordName(before + 1), u"図形の材質の変更");

    dialogs.colors.push_back(materialCmdRed);
    onSetPointColorOfAll(*document);
    ASSERT_EQ(historySize(), before + 3) << "an existing colour makes no material";
    EXPECT_EQ(recordName(before + 2), u"図形の材質の変更");
}

TEST_F(MaterialCommandsTest, ColourAllCommandsChangeOnlyTheirFamily) {
    struct Case {
        const char* name;
        std::function<void(CMy3DViewDoc&)> command;
        bool pointChanges;
        bool segmentChanges;
    };
    const Case cases[] = {
        {"points", &onSetPointColorOfAll, true, false},
        {"lines", &onSetLineColorOfAll, false, true},
        {"faces", &onSetFaceColorOfAll, false, false},
    };
    // The figures pile up over the three passes, but each pass adds a fresh point and segment with
    // the first material and checks only those. Colours given in an earlier pass cannot affect the
    // result.
    for (const Case& c : cases) {
        QxPointFigure* point = new QxPointFigure(Qx3DPoint{0, 0, 0});
        point->setMaterial(firstMaterial());
        point->setVisible(false);
        document->addFigure(point);
        auto* segment = new QxLineSegmentFigure();
        segment->setMaterial(firstMaterial());
        document->addFigure(segment);
        dialogs.colors.push_back(0x00ff00u);
        c.command(*document);
        QxMaterial* green = document->findMaterialByName(u"赤0緑255青0");
        // The null test matters because a missing green material would otherwise equal a figure
        // that has no material. For the faces command both expectations are false, as neither a
        // point nor a segment is a face.
        EXPECT_EQ(point->getMaterial() == green && green != nullptr, c.pointChanges) << c.name;
        EXPECT_EQ(segment->getMaterial() == green && green != nullptr, c.segmentChanges) << c.name;
    }
}

TEST_F(MaterialCommandsTest, CancelledColourChangesNothing) {
    document->addFigure(new QxPointFigure(Qx3DPoint{0, 0, 0}));
    document->getFigureList()[0]->select(true);
    const std::size_t before = historySize();
    // No colour was queued, so both dialogs end as cancelled. The two requests recorded show that
    // each command did ask before giving up.
    onSetPointColorOfAll(*document);
    onChangeColorOfSelection(*document);
    EXPECT_EQ(historySize(), before);
    EXPECT_EQ(dialogs.colorRequests, (std::vector<std::uint32_t>{0, 0})) << "opened on black";
    EXPECT_EQ(views.lockDepth, 0);
    EXPECT_EQ(views.updateDepth, 0);
}

TEST_F(MaterialCommandsTest, SelectedTrianglesGetTheColourAndTheMeshKeepsItsMaterial) {
    QxTriangleMeshFigure* mesh = materialCmdMesh(4);
    mesh->setMaterial(firstMaterial());
    // Triangles 0 and 2 are selected while the figure as a whole is not, which sends the colour to
    // the triangles instead of the mesh.
    mesh->partSelection = {true, false, true, false};
    document->addFigure(mesh);

    dialogs.colors.push_back(materialCmdRed);
    onChangeColorOfSelection(*document);

    QxMaterial* red = document->findMaterialByName(u"赤255緑0青0");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(mesh->getMaterial(), firstMaterial());
    EXPECT_EQ(mesh->getTrianglePartialMaterial(0), red);
    EXPECT_EQ(mesh->getTrianglePartialMaterial(1), nullptr);
    EXPECT_EQ(mesh->getTrianglePartialMaterial(2), red);
    EXPECT_EQ(mesh->getTrianglePartialMaterial(3), nullptr);
    EXPECT_EQ(views.lockDepth, 0);
    EXPECT_EQ(views.lastSelectionCommand, 32795);
    EXPECT_EQ(views.lastSelectionRequest.partTypes, (std::vector<int>{3, 15}));
    EXPECT_FALSE(views.lastSelectionRequest.anyType);

    document->undoLastEdit();
    // Undo must restore the absence of a list, not leave one filled with nulls, since the mesh had
    // no overrides before.
    EXPECT_EQ(mesh->getPartialMaterials(), nullptr);
}

TEST_F(MaterialCommandsTest, AWholeSelectedMeshLosesItsTriangleMaterials) {
    QxMaterial* own = addMaterial(u"own");
    QxTriangleMeshFigure* mesh = materialCmdMesh(2);
    mesh->setPartialMaterial(0, own);
    // With the whole figure selected the colour goes to the mesh itself, and the override on
    // triangle 0 is dropped so that it cannot hide the new material.
    mesh->select(true);
    document->addFigure(mesh);
    dialogs.colors.push_back(materialCmdRed);
    onChangeColorOfSelection(*document);
    EXPECT_EQ(mesh->getPartialMaterials(), nullptr);
    EXPECT_EQ(mesh->getMaterial(), document->findMaterialByName(u"赤255緑0青0"));
    document->undoLastEdit();
    EXPECT_EQ(mesh->getTrianglePartialMaterial(0), own);
}

TEST_F(MaterialCommandsTest, SubdivisionFacesTakeTheColourOrLoseTheirOwnMaterials) {
    QxMaterial* own = addMaterial(u"own");
    QxSDivSurfaceFigure* partly = materialCmdSurface(own);
    partly->setMaterial(firstMaterial());
    // One surface has a single face selected and the other is selected as a whole, so one command
    // has to treat them differently: face 0 takes the colour in the first, while the second
    // changes its own material and loses the override on face 1.
    ASSERT_TRUE(partly->selectFace(0, true));
    QxSDivSurfaceFigure* whole = materialCmdSurface(own);
    whole->select(true);
    document->addFigure(partly);
    document->addFigure(whole);

    dialogs.colors.push_back(materialCmdRed);
    onChangeColorOfSelection(*document);
    QxMaterial* red = document->findMaterialByName(u"赤255緑0青0");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(partly->getMaterial(), firstMaterial());
    EXPECT_EQ(materialCmdFaceMaterial(*partly, 0), red);
    EXPECT_EQ(materialCmdFaceMaterial(*partly, 1), own);
    EXPECT_EQ(whole->getMaterial(), red);
    EXPECT_EQ(materialCmdFaceMaterial(*whole, 1), nullptr);

    // Both figures belong to the same entry, so one undo must clear the new override and bring
    // back the old one.
    document->undoLastEdit();
    EXPECT_EQ(materialCmdFaceMaterial(*partly, 0), nullptr);
    EXPECT_EQ(materialCmdFaceMaterial(*whole, 1), own);
}

TEST_F(MaterialCommandsTest, PartFiguresChangeEveryDefinitionOnceNestedOnesIncluded) {
    // Part "outer" holds a point and a part figure of "inner", which holds
    // another point; two selected part figures place "outer".
    auto* inner = new QxPart();
    auto* innerPoint = new QxPointFigure(Qx3DPoint{0, 0, 0});
    innerPoint->setMaterial(firstMaterial());
    inner->setFigures({innerPoint}, false);
    auto* outer = new QxPart();
    auto* outerPoint = new QxPointFigure(Qx3DPoint{1, 0, 0});
    outerPoint->setMaterial(firstMaterial());
    outer->setFigures({outerPoint, new QxPartFigure(new QxPartReference(inner))}, false);
    document->getPartList().push_back(inner);
    document->getPartList().push_back(outer);
    // Both placements refer to the same outer part, so a walk over the selection reaches
    // outerPoint twice, and innerPoint twice through the nested figure. Each may be recorded only
    // once: a second record would save red as the old material.
    for (int k = 0; k < 2; ++k) {
        auto* placed = new QxPartFigure(new QxPartReference(outer));
        placed->select(true);
        document->addFigure(placed);
    }

    dialogs.colors.push_back(materialCmdRed);
    onChangeColorOfSelection(*document);
    QxMaterial* red = document->findMaterialByName(u"赤255緑0青0");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(outerPoint->getMaterial(), red);
    EXPECT_EQ(innerPoint->getMaterial(), red);

    // A figure recorded twice would get the colour back on undo.
    document->undoLastEdit();
    EXPECT_EQ(outerPoint->getMaterial(), firstMaterial());
    EXPECT_EQ(innerPoint->getMaterial(), firstMaterial());
}

TEST_F(MaterialCommandsTest, MaterialChooserOpensOnTheOneMaterialInUse) {
    addMaterial(u"a");
    QxMaterial* shared = addMaterial(u"b");
    QxMaterial* target = addMaterial(u"c");
    for (int k = 0; k < 2; ++k) {
        auto* point = new QxPointFigure(Qx3DPoint{static_cast<double>(k), 0, 0});
        point->setMaterial(shared);
        point->select(true);
        document->addFigure(point);
    }
    MaterialCmdChooser chooser;
    // The list holds the first material at 0, a at 1, b at 2 and c at 3. Answering 3 picks target,
    // and the shared material b explains the expected preselection of 2.
    chooser.answer = 3;
    installSelectionMaterialChooser(&chooser);
    onChangeMaterialOfSelection(*document);
    // The chooser is a local object, so it is uninstalled before the test can return and leave a
    // dangling pointer behind.
    installSelectionMaterialChooser(nullptr);

    ASSERT_EQ(chooser.preselected, std::vector<int>{2});
    EXPECT_EQ(document->getFigureList()[0]->getMaterial(), target);
    EXPECT_EQ(document->getFigureList()[1]->getMaterial(), target);
    EXPECT_EQ(recordName(historySize() - 1), u"図形の材質の変更");
}

TEST_F(MaterialCommandsTest, MixedMaterialsPreselectTheCurrentMaterialAndCancelChangesNothing) {
    QxMaterial* other = addMaterial(u"other");
    auto* a = new QxPointFigure(Qx3DPoint{0, 0, 0});
    a->setMaterial(firstMaterial());
    a->select(true);
    auto* b = new QxPointFigure(Qx3DPoint{1, 0, 0});
    b->setMaterial(other);
    b->select(true);
    document->addFigure(a);
    document->addFigure(b);
    const std::size_t before = historySize();
    // The answer stays at -1, so the command is cancelled once the chooser has recorded its
    // opening index. The two points disagree, hence the expected 0 and not the index of either
    // choice made by order of selection.
    MaterialCmdChooser chooser;
    installSelectionMaterialChooser(&chooser);
    onChangeMaterialOfSelection(*document);
    installSelectionMaterialChooser(nullptr);
    EXPECT_EQ(chooser.preselected, std::vector<int>{0});
    EXPECT_EQ(historySize(), before);
    EXPECT_EQ(b->getMaterial(), other);
}

TEST_F(MaterialCommandsTest, RulesFollowTheCountsAndTheChooser) {
    auto* point = new QxPointFigure(Qx3DPoint{0, 0, 0});
    point->setVisible(false);
    document->addFigure(point);
    document->updateFigureStatistics();
    EXPECT_TRUE(onUpdateSetPointColorOfAll(*document)) << "hidden points count";
    EXPECT_FALSE(onUpdateSetLineColorOfAll(*document));
    EXPECT_FALSE(onUpdateSetFaceColorOfAll(*document));

    // The point is made visible first, so that the missing chooser is the only reason left for the
    // rule to refuse. Installing one then turns the answer to true with nothing else changed.
    point->setVisible(true);
    document->updateFigureStatistics();
    EXPECT_FALSE(onUpdateChangeMaterialOfSelection(*document)) << "no chooser installed";
    MaterialCmdChooser chooser;
    installSelectionMaterialChooser(&chooser);
    EXPECT_TRUE(onUpdateChangeMaterialOfSelection(*document));
    installSelectionMaterialChooser(nullptr);
}
