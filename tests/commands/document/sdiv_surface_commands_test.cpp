// The commands of the subdivision-surface menu: mesh from a surface,
// refinement, connection, merging, detaching and the mirror shape.

#include "commands/document/QxSDivSurfaceCommands.h"
#include "document/CMy3DViewDoc.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "interaction/QxMakeMeshFromSDivSurfaceForm.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/commands/document/command_test_support.h"
#include "tests/subdivision/sdiv_figure_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The making-a-mesh form remembers its choices beyond the life of one form. The fixture clears
// them before and after each test, so a choice made in one test cannot become the starting value
// of the next.
class SDivSurfaceCommandsTest : public CommandFixture {
protected:
    SDivSurfaceCommandsTest() { QxMakeMeshFromSDivSurfaceForm::resetRemembered(); }
    ~SDivSurfaceCommandsTest() override { QxMakeMeshFromSDivSurfaceForm::resetRemembered(); }

    // Hands the figure over to the document; the returned pointer is borrowed. The tests go on
    // using it after commands that take the figure out of the list, because undo has to put back
    // the same object. Pass selected as false when a test selects single faces, since a wholly
    // selected surface is a different input for the commands.
    QxSDivSurfaceFigure* addSurface(std::unique_ptr<QxSDivSurfaceFigure> figure,
                                    bool selected = true) {
        figure->setMaterial(document->getMaterialList().front());
        figure->select(selected);
        QxSDivSurfaceFigure* raw = figure.release();
        document->addFigure(raw);
        return raw;
    }
    // Appends behind what is there, so the front of the list stays the document's default
    // material. addSurface and the merge test both read the default from the front.
    QxMaterial* addMaterial(const std::u16string& name) {
        auto* material = new QxMaterial(name);
        document->getMaterialList().push_back(material);
        return material;
    }
    QxGroupNode* addGroup(const std::u16string& name) {
        auto* group = new QxGroupNode(name, 0);
        document->getGroupList().push_back(group);
        return group;
    }
    // Counts the entries the history box would show. A refused or cancelled command must leave it
    // at 0, not add an empty step.
    std::size_t historySize() const {
        return document->undoHistory().historyBox().recordEntryCount();
    }
    // Keeps the order of the document's list. The detach test needs this to tell the original
    // surface, at index 0, from the new piece at index 1.
    std::vector<QxModelFigure*> figuresOfType(int type) const {
        std::vector<QxModelFigure*> out;
        for (QxModelFigure* f : document->getFigureList())
            if (f->getType() == type)
                out.push_back(f);
        return out;
    }
    // Counts faces of the control mesh, not of the smoothed shape derived from it, so a surface's
    // level does not change the number.
    static int faceCountOf(const QxSDivSurfaceFigure& s) { return s.controlMesh()->faceCount; }
};

TEST_F(SDivSurfaceCommandsTest, SubdividingASixQuadCubeGivesTwentyFourAndUndoGivesSixBack) {
    QxSDivSurfaceFigure* cube = addSurface(sdivfig::makeCubeFigure());
    // The selection holds one flag per face, and an empty vector stands for no selected face. One
    // flag is set here so that the command has something to clear.
    cube->faceSelection.assign(6, false);
    cube->faceSelection[2] = true;
    onSubdivideSDivSurface(*document);
    // Each quad is split into four, one per corner: 6 x 4 = 24. The faces stay quads, which the
    // loop below checks.
    EXPECT_EQ(faceCountOf(*cube), 24);
    for (const QxSDivFace* face : cube->controlMesh()->faces)
        EXPECT_EQ(face->cornerCount, 4);
    // Six flags would not fit 24 faces, so the step has to drop the selection instead of carrying
    // it over.
    EXPECT_TRUE(cube->faceSelection.empty());
    EXPECT_EQ(historyEntry(0), u"1 細分割");
    // Depth 0 means that each lock the command took on the views was released again.
    EXPECT_EQ(views.lockDepth, 0);
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(faceCountOf(*cube), 6);
    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_EQ(faceCountOf(*cube), 24);
}

// The step gives the records of the control mesh refined in place, bit for
// bit; undo gives back the very mesh the surface had (no copy of it was made
// for the history) with its face selection, redo the refined one.
TEST_F(SDivSurfaceCommandsTest, SubdividingKeepsTheOldControlMeshForUndoAndRedoesTheSameStep) {
    QxSDivSurfaceFigure* cube = addSurface(sdivfig::makeCubeFigure());
    QxSDivSurfaceMesh* const old = cube->controlMesh();
    // Crease is kept on both halves of an edge, so the twin is marked as well; setting one half
    // would leave the two sides in disagreement.
    QxSDivMesh::sdivEdge(old->firstEdge)->crease = true;
    QxSDivMesh::sdivEdge(old->firstEdge->twin)->crease = true;
    old->vertices[5]->cusp = true;
    cube->faceSelection = {false, true, false, false, true, false};
    const std::vector<bool> selection = cube->faceSelection;
    // Turns a mesh into one string: positions, corner indices and a crease mark per edge, in the
    // mesh's own order. Two meshes of the same shape whose vertices, faces or edges are ordered
    // differently therefore compare as different, which is intended.
    const auto snapshot = [](QxSDivMesh& mesh) {
        std::vector<Qx3DPoint> positions;
        std::vector<std::vector<std::int32_t>> corners;
        std::vector<std::int32_t> counts;
        mesh.getVertexPositions(positions);
        getMeshFaceIndices(mesh, corners, counts);
        std::string s;
        for (const Qx3DPoint& p : positions) {
            // The coordinates go through a plain array so that exactly three doubles, and nothing
            // else a point may hold, reach the string. Comparing their bytes allows no rounding
            // tolerance.
            const double xyz[3] = {p.x, p.y, p.z};
            s.append(reinterpret_cast<const char*>(xyz), sizeof xyz);
        }
        for (const auto& face : corners)
            for (const std::int32_t i : face)
                s += std::to_string(i) + ',';
        for (const QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext)
            s += QxSDivMesh::sdivEdge(const_cast<QxMeshEdge*>(e))->crease ? 'c' : '-';
        return s;
    };
    const std::string before = snapshot(*old);
    // The reference is refined from a copy taken before the command runs. Refining the surface's
    // own mesh here would change the input of the step under test.
    QxSDivMesh expected(0);
    expected.copyFrom(*old);
    expected.subdivide();
    const std::string refined = snapshot(expected);

    onSubdivideSDivSurface(*document);
    ASSERT_NE(cube->controlMesh(), nullptr);
    EXPECT_EQ(snapshot(*cube->controlMesh()), refined);
    EXPECT_EQ(cube->controlMesh()->faces.size(), 24u);
    EXPECT_TRUE(cube->faceSelection.empty());
    ASSERT_TRUE(document->undoLastEdit());
    // The pointer is compared, not just the content. The history has to keep the old mesh alive
    // while the refined one is in place, and hand back that very object.
    EXPECT_EQ(cube->controlMesh(), old);
    EXPECT_EQ(snapshot(*cube->controlMesh()), before);
    EXPECT_EQ(cube->faceSelection, selection);
    EXPECT_EQ(cube->controlMesh()->faces.size(), 6u);
    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_EQ(snapshot(*cube->controlMesh()), refined);
    EXPECT_TRUE(cube->faceSelection.empty());
    // A second undo shows that redo put the old mesh back into the history's keeping and did not
    // release or replace it.
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(cube->controlMesh(), old);
}

TEST_F(SDivSurfaceCommandsTest, EachCommandRefusesSurfacesOfBonesWithItsOwnMessage) {
    struct Case {
        const char* name;
        void (*command)(CMy3DViewDoc&);
        // True where the command works on selected faces; the surface is then added unselected and
        // two of its faces are selected instead.
        bool parts;
        const char16_t* message;
    };
    // Three commands name the bone as the reason. Connect, merge and mirror give the message they
    // also use for an unsuitable selection, because a surface of a bone does not count as a
    // candidate for them.
    const Case cases[] = {
        {"mesh", onMakeMeshFromSDivSurface, false,
         u"この操作は、ボーンに属していない細分割曲面に対して実行できます。"},
        {"subdivide", onSubdivideSDivSurface, false,
         u"この操作は、ボーンに属していない細分割曲面に対して実行できます。"},
        {"connect", onConnectSDivSurfaceParts, true,
         u"この操作は、細分割曲面の離れた二ヶ所を部分選択してから行ってください。"},
        {"merge", onMergeSDivSurfaces, false,
         u"この操作は、細分割曲面を2つ以上選択してから行ってください。"},
        {"detach", onDetachSDivSurfaceParts, true,
         u"この操作は、ボーンに属していない細分割曲面に対して実行できます。"},
        {"mirror", onRealiseSDivMirrorShape, false,
         u"この操作は、鏡面反転が有効になっている細分割曲面を選択してから行ってください。"},
    };
    // The form would answer OK if it were opened. The count of 0 runs at the end shows that the
    // mesh command refuses before it asks anything.
    ScriptedFormDialog<QxMakeMeshFromSDivSurfaceForm> dialog(
        [](QxMakeMeshFromSDivSurfaceForm&) { return true; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an empty document, so the history size and the figure list below
        // speak for this case alone.
        document->clearDocument();
        prompts.messages.clear();
        auto* bone = new QxGroupNode(u"骨", 1);
        bone->isBone = true;
        document->getGroupList().push_back(bone);
        QxSDivSurfaceFigure* surface = addSurface(sdivfig::makeGridFigure(3, 1), !c.parts);
        // Mirroring is on, so the mirror command cannot be refusing merely because it is off; the
        // bone is what is left as the reason.
        surface->mirror = true;
        if (c.parts) {
            // In a row of three faces, 0 and 2 are kept apart by face 1. That meets the connect
            // command's demand for two separate places, so the refusal comes from the bone.
            surface->selectFace(0, true);
            surface->selectFace(2, true);
        }
        bone->addMember(surface, false);
        // Taken after the surface has joined the bone, so that the comparison covers nothing but
        // what the command does.
        const std::string before = sdivfig::figureState(*surface);
        c.command(*document);
        EXPECT_EQ(prompts.messages, std::vector<std::u16string>{c.message});
        EXPECT_EQ(historySize(), 0u);
        EXPECT_EQ(sdivfig::figureState(*surface), before);
        EXPECT_EQ(document->getFigureList(), std::vector<QxModelFigure*>{surface});
    }
    EXPECT_EQ(dialog.runs, 0);
}

TEST_F(SDivSurfaceCommandsTest, ConnectingNeedsTwoSeparatedRegions) {
    // A six-quad cube: bottom (0) and top (1) are two places apart, bottom
    // and a side (2) touch (one region).
    struct Case {
        const char* name;
        std::vector<int> faces;
        bool connects;
    };
    const Case cases[] = {{"two places", {0, 1}, true}, {"one region", {0, 2}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document->clearDocument();
        prompts.messages.clear();
        // Added unselected: the two faces chosen below are then the whole selection.
        QxSDivSurfaceFigure* surface = addSurface(sdivfig::makeCubeFigure(), false);
        for (const int f : c.faces)
            surface->selectFace(f, true);
        const std::string before = sdivfig::figureState(*surface);
        onConnectSDivSurfaceParts(*document);
        if (c.connects) {
            EXPECT_TRUE(prompts.messages.empty());
            EXPECT_EQ(historyEntry(0), u"1 連結");
            // Connecting changes the faces, so the old flags are dropped; undo brings them back as
            // part of the compared state.
            EXPECT_TRUE(surface->faceSelection.empty());
            ASSERT_TRUE(document->undoLastEdit());
            EXPECT_EQ(sdivfig::figureState(*surface), before);
        } else {
            EXPECT_EQ(prompts.messages,
                      std::vector<std::u16string>{
                          u"この操作は、細分割曲面の離れた二ヶ所を部分選択してから行ってください。"});
            EXPECT_EQ(historySize(), 0u);
            EXPECT_EQ(sdivfig::figureState(*surface), before);
        }
        // Checked for both outcomes, since the refusing path must leave the views unlocked too.
        EXPECT_EQ(views.lockDepth, 0);
    }
}

TEST_F(SDivSurfaceCommandsTest, MergedSurfaceKeepsTheGroupAndMaterialOnlyWhileLaterOnesAgree) {
    struct Case {
        const char* name;
        int groups[3];    // 0 none, 1 group A, 2 group B
        int materials[3]; // index into the case's materials
        bool keepsGroup;
        int material; // -1: the document's default
    };
    // The group survives if the first surface has one and no later surface is in any group; even
    // sharing the same group, as in {1, 1, 1}, loses it. The material survives if all three agree.
    // One that differs gives the default, and {1, 0, 0} shows that agreement among the later ones
    // does not help.
    const Case cases[] = {
        {"second grouped", {0, 1, 0}, {0, 0, 0}, false, 0},
        {"both in the same group", {1, 1, 1}, {0, 0, 0}, false, 0},
        {"only the first grouped", {1, 0, 0}, {0, 0, 0}, true, 0},
        {"three materials", {0, 0, 0}, {0, 1, 2}, false, -1},
        {"first material differs, rest agree", {0, 0, 0}, {1, 0, 0}, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document->clearDocument();
        QxGroupNode* a = addGroup(u"A");
        // Index 0 is a null entry, so the group numbers of a case can be used directly as indices,
        // with 0 meaning that addMember is not called.
        QxGroupNode* groupsOf[] = {nullptr, a, addGroup(u"B")};
        QxMaterial* materialsOf[] = {addMaterial(u"一"), addMaterial(u"二"), addMaterial(u"三")};
        std::vector<QxSDivSurfaceFigure*> sources;
        for (int k = 0; k < 3; ++k) {
            auto figure = sdivfig::makeQuadFigure();
            // The unit quads start at x = 0, 3 and 6, so no borders meet. Merging has nothing to
            // join and the result keeps all three faces.
            figure->move(Qx3DPoint(3.0 * k, 0, 0));
            QxSDivSurfaceFigure* s = addSurface(std::move(figure));
            // Replaces the default that addSurface has just set; without this each case would see
            // three equal materials.
            s->setMaterial(materialsOf[c.materials[k]]);
            if (QxGroupNode* g = groupsOf[c.groups[k]])
                g->addMember(s, false);
            sources.push_back(s);
        }
        // Set on the first surface alone, so a 3 in the result can have come from no other source.
        sources[0]->level = 3;
        onMergeSDivSurfaces(*document);
        const std::vector<QxModelFigure*> surfaces = figuresOfType(kFigureSDivSurface);
        ASSERT_EQ(surfaces.size(), 1u);
        auto* merged = static_cast<QxSDivSurfaceFigure*>(surfaces[0]);
        EXPECT_EQ(faceCountOf(*merged), 3);
        EXPECT_EQ(merged->level, 3) << "the first surface's attributes";
        EXPECT_EQ(merged->getGroup(), c.keepsGroup ? a : nullptr);
        EXPECT_EQ(merged->getMaterial(), c.material < 0 ? document->getMaterialList().front()
                                                        : materialsOf[c.material]);
        EXPECT_EQ(historyEntry(0), u"1 1つにまとめる");
        ASSERT_TRUE(document->undoLastEdit());
        // Undo must bring back the same three objects in their old order, which is why pointers
        // and not contents are compared.
        EXPECT_EQ(document->getFigureList(),
                  (std::vector<QxModelFigure*>{sources[0], sources[1], sources[2]}));
    }
}

TEST_F(SDivSurfaceCommandsTest, MergingCoincidentBordersJoinsThem) {
    // Two quads side by side share the edge x = 1: one surface of two faces
    // and six vertices.
    addSurface(sdivfig::makeQuadFigure());
    // The left border of this quad, (1, 0, 0) and (1, 1, 0), lies on the right border of the
    // first. Four and four vertices less the two shared ones give 6.
    auto second = sdivfig::makeFigure({{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}}, {{0, 1, 2, 3}});
    addSurface(std::move(second));
    onMergeSDivSurfaces(*document);
    const std::vector<QxModelFigure*> surfaces = figuresOfType(kFigureSDivSurface);
    ASSERT_EQ(surfaces.size(), 1u);
    const auto* merged = static_cast<QxSDivSurfaceFigure*>(surfaces[0]);
    EXPECT_EQ(faceCountOf(*merged), 2);
    EXPECT_EQ(merged->controlMesh()->vertexCount, 6);
}

TEST_F(SDivSurfaceCommandsTest, DetachingMovesTheSelectedFacesIntoANewSurface) {
    QxMaterial* material = addMaterial(u"材質");
    QxGroupNode* group = addGroup(u"G");
    QxSDivSurfaceFigure* surface = addSurface(sdivfig::makeGridFigure(3, 1), false);
    surface->setMaterial(material);
    group->addMember(surface, false);
    // Face 2 is at the end of the row, so the other two stay connected: the original keeps 3 - 1 =
    // 2 faces and the piece gets 1.
    surface->selectFace(2, true);
    onDetachSDivSurfaceParts(*document);

    const std::vector<QxModelFigure*> surfaces = figuresOfType(kFigureSDivSurface);
    ASSERT_EQ(surfaces.size(), 2u);
    // The new surface is appended to the list, so it follows the one it was cut from.
    auto* piece = static_cast<QxSDivSurfaceFigure*>(surfaces[1]);
    EXPECT_EQ(faceCountOf(*surface), 2);
    EXPECT_EQ(faceCountOf(*piece), 1);
    EXPECT_TRUE(piece->isSelected());
    EXPECT_EQ(piece->getMaterial(), material);
    EXPECT_EQ(piece->getGroup(), group);
    EXPECT_EQ(historyEntry(0), u"1 切り離し");
    ASSERT_TRUE(document->undoLastEdit());
    // After undo the piece is out of the list and its face is back in the original, which has been
    // the same object throughout.
    EXPECT_EQ(document->getFigureList(), std::vector<QxModelFigure*>{surface});
    EXPECT_EQ(faceCountOf(*surface), 3);
}

// Taking all faces would leave the original empty, so the command treats this as nothing to
// detach: it gives a message, makes no history entry and leaves the selection as it was.
TEST_F(SDivSurfaceCommandsTest, DetachingEveryFaceFindsNothingToDetach) {
    QxSDivSurfaceFigure* surface = addSurface(sdivfig::makeGridFigure(2, 1), false);
    surface->selectFace(0, true);
    surface->selectFace(1, true);
    const std::string before = sdivfig::figureState(*surface);
    onDetachSDivSurfaceParts(*document);
    EXPECT_EQ(prompts.messages,
              std::vector<std::u16string>{u"切り離せる場所がありませんでした。"});
    EXPECT_EQ(historySize(), 0u);
    EXPECT_EQ(sdivfig::figureState(*surface), before);
    EXPECT_EQ(views.lockDepth, 0);
}

TEST_F(SDivSurfaceCommandsTest, MeshFromTheControlMeshOfOneQuadHasTwoTriangles) {
    struct Case {
        const char* name;
        int source;
        // The answer the scripted form gives; false stands for closing it with Cancel.
        bool ok;
    };
    const Case cases[] = {
        {"control mesh", QxMakeMeshFromSDivSurfaceForm::ControlMesh, true},
        {"subdivided shape", QxMakeMeshFromSDivSurfaceForm::SubdividedShape, true},
        {"cancel", QxMakeMeshFromSDivSurfaceForm::ControlMesh, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document->clearDocument();
        QxGroupNode* group = addGroup(u"G");
        QxSDivSurfaceFigure* surface = addSurface(sdivfig::makeQuadFigure());
        group->addMember(surface, false);
        // Made anew in each pass, so its run count starts at 0 and the check for one run holds per
        // case.
        ScriptedFormDialog<QxMakeMeshFromSDivSurfaceForm> dialog(
            [&](QxMakeMeshFromSDivSurfaceForm& form) {
                form.source = c.source;
                return c.ok;
            });
        onMakeMeshFromSDivSurface(*document);
        EXPECT_EQ(dialog.runs, 1);
        if (!c.ok) {
            EXPECT_EQ(document->getFigureList(), std::vector<QxModelFigure*>{surface});
            EXPECT_EQ(historySize(), 0u);
            continue;
        }
        const std::vector<QxModelFigure*> meshes = figuresOfType(kFigureTriangleMesh);
        ASSERT_EQ(meshes.size(), 1u);
        // The mesh takes the surface's place; had the surface stayed, the list would hold two
        // figures.
        EXPECT_EQ(document->getFigureList().size(), 1u);
        auto* mesh = static_cast<QxTriangleMeshFigure*>(meshes[0]);
        // One quad splits into two triangles. The subdivided shape depends on the surface's level,
        // so the test asks just for more than two and does not tie itself to a number.
        if (c.source == QxMakeMeshFromSDivSurfaceForm::ControlMesh)
            EXPECT_EQ(mesh->getTriangleCount(), 2);
        else
            EXPECT_GT(mesh->getTriangleCount(), 2);
        EXPECT_TRUE(mesh->isSelected());
        EXPECT_EQ(mesh->getGroup(), group);
        // The surface has left the document by now but can still be read, because the history
        // holds it for undo.
        EXPECT_EQ(mesh->getMaterial(), surface->getMaterial());
        EXPECT_EQ(historyEntry(0), u"1 細分割曲面から三角形メッシュ作成");
        ASSERT_TRUE(document->undoLastEdit());
        EXPECT_EQ(document->getFigureList(), std::vector<QxModelFigure*>{surface});
        ASSERT_TRUE(document->redoNextEdit());
        EXPECT_EQ(figuresOfType(kFigureTriangleMesh).size(), 1u);
        EXPECT_EQ(document->getFigureList().size(), 1u);
    }
}

TEST_F(SDivSurfaceCommandsTest, RealisingTheMirrorNeedsItOn) {
    struct Case {
        const char* name;
        bool mirror;
    };
    for (const Case& c : {Case{"mirror on", true}, Case{"mirror off", false}}) {
        SCOPED_TRACE(c.name);
        document->clearDocument();
        prompts.messages.clear();
        auto figure = sdivfig::makeQuadFigure();
        // The quad now spans x = 1 to 2, away from x = 0.
        figure->move(Qx3DPoint(1, 0, 0));
        QxSDivSurfaceFigure* surface = addSurface(std::move(figure));
        surface->mirror = c.mirror;
        // With the rim connection off, the result is the quad and its image and nothing between
        // them: 1 + 1 = 2 faces.
        surface->connectRim = false;
        onRealiseSDivMirrorShape(*document);
        if (c.mirror) {
            // Once the image is real geometry the flag has to go off, or the surface would be
            // mirrored again on top of it. Undo must therefore restore the flag together with the
            // mesh.
            EXPECT_FALSE(surface->mirror);
            EXPECT_EQ(faceCountOf(*surface), 2);
            EXPECT_EQ(historyEntry(0), u"1 鏡面反転形状の実体化");
            ASSERT_TRUE(document->undoLastEdit());
            EXPECT_TRUE(surface->mirror);
            EXPECT_EQ(faceCountOf(*surface), 1);
        } else {
            EXPECT_EQ(prompts.messages,
                      std::vector<std::u16string>{
                          u"この操作は、鏡面反転が有効になっている細分割曲面を選択してから行ってください。"});
            EXPECT_EQ(historySize(), 0u);
        }
    }
}
