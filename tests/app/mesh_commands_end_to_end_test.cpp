// Mesh, height-map and subdivision commands in the program started by its
// own start-up: figures are selected by clicks in the main view, the menus
// join two overlapping cubes ("和演算" chosen in the dialog), close the hole
// of an open box, smooth a height map and refine a subdivision cube; Undo of
// every entry through the Edit menu then gives back a document that saves to
// the very bytes the opened fixture saved to.

#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/Qx3DTriangle.h"
#include "geometry/QxMemoryBudget.h"
#include "mesh/QxMeshBooleanForm.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/app/document_command_end_to_end_support.h"
#include "tests/subdivision/sdiv_figure_test_support.h"

#include <gtest/gtest.h>

#include <QMessageBox>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// An axis-aligned box of the fixture: centre and half edge.
struct MeshCommandsBox {
    Qx3DPoint centre;
    double half = 1.0;
};

const MeshCommandsBox meshCommandsCubeA{{0, 0, 0}, 1.0};
const MeshCommandsBox meshCommandsCubeB{{1, 1, 1}, 1.0};
const MeshCommandsBox meshCommandsOpenBox{{12, 0, 0}, 1.5};
const MeshCommandsBox meshCommandsSDivCube{{24, 0, 0}, 1.5};
// The 3 × 3 height map: origin, cell size.
const Qx3DPoint meshCommandsMapOrigin(-14, -2, 0);
constexpr float meshCommandsMapCell = 2.0f;

// The twelve triangles of a box, two per face, counter-clockwise seen from
// outside; the third and fourth close the top.
const std::vector<std::int32_t> meshCommandsC0 = {0, 0, 4, 4, 0, 0, 3, 3, 0, 0, 1, 1};
const std::vector<std::int32_t> meshCommandsC1 = {2, 3, 5, 6, 1, 5, 7, 6, 4, 7, 2, 6};
const std::vector<std::int32_t> meshCommandsC2 = {1, 2, 6, 7, 5, 4, 6, 2, 7, 3, 6, 5};

std::vector<Qx3DPoint> meshCommandsCorners(const MeshCommandsBox& box) {
    std::vector<Qx3DPoint> corners;
    for (const Qx3DPoint& unit : std::vector<Qx3DPoint>{{-1, -1, -1},
                                                        {1, -1, -1},
                                                        {1, 1, -1},
                                                        {-1, 1, -1},
                                                        {-1, -1, 1},
                                                        {1, -1, 1},
                                                        {1, 1, 1},
                                                        {-1, 1, 1}})
        corners.push_back(box.centre + unit * box.half);
    return corners;
}

// The box as a triangle mesh; without its top when `open`.
QxTriangleMeshFigure* meshCommandsBoxMesh(const MeshCommandsBox& box, bool open,
                                          QxMaterial* material) {
    std::vector<std::int32_t> c0;
    std::vector<std::int32_t> c1;
    std::vector<std::int32_t> c2;
    for (std::size_t t = 0; t < meshCommandsC0.size(); ++t) {
        if (open && (t == 2 || t == 3))
            continue;
        c0.push_back(meshCommandsC0[t]);
        c1.push_back(meshCommandsC1[t]);
        c2.push_back(meshCommandsC2[t]);
    }
    auto* shape = new QxTriangleMeshShape();
    std::vector<bool> accepted;
    shape->build(accepted, meshCommandsCorners(box), c0, c1, c2);
    auto* mesh = new QxTriangleMeshFigure();
    mesh->setShape(shape);
    mesh->setMaterial(material);
    return mesh;
}

// The fixture: two overlapping closed cubes, each in a group of its own with
// a material of its own, an open box, a 3 × 3 height map whose centre is 1
// and a subdivision cube of six quads.
void writeMeshCommandsFixture(const std::string& path, const std::string& autosaveFolder) {
    CMy3DViewDoc writer(autosaveFolder);
    QxMaterial* plain = writer.getMaterialList().front();
    const struct {
        const MeshCommandsBox* box;
        const char16_t* group;
        const char16_t* material;
        std::uint32_t colour;
    } cubes[] = {{&meshCommandsCubeA, u"立方体A", u"赤", 0x000000ffu},
                 {&meshCommandsCubeB, u"立方体B", u"青", 0x00ff0000u}};
    for (const auto& cube : cubes) {
        auto* material = new QxMaterial(cube.material);
        material->setDiffuse(cube.colour);
        writer.getMaterialList().push_back(material);
        auto* group = new QxGroupNode(cube.group, 0);
        writer.getGroupList().push_back(group);
        QxTriangleMeshFigure* mesh = meshCommandsBoxMesh(*cube.box, false, material);
        writer.addFigure(mesh);
        group->addMember(mesh, false);
    }
    writer.addFigure(meshCommandsBoxMesh(meshCommandsOpenBox, true, plain));

    auto* grid = new QxHeightField();
    grid->setData({{0, 0, 0}, {0, 1, 0}, {0, 0, 0}});
    grid->setSize(meshCommandsMapCell, meshCommandsMapCell);
    grid->origin = meshCommandsMapOrigin;
    grid->updateTransform();
    auto* map = new QxHeightFieldFigure();
    map->setShape(grid);
    map->setMaterial(plain);
    writer.addFigure(map);

    std::vector<Qx3DPoint> corners = sdivtest::cubePositions();
    for (Qx3DPoint& p : corners)
        p = meshCommandsSDivCube.centre + p * meshCommandsSDivCube.half;
    std::unique_ptr<QxSDivSurfaceFigure> surface =
        sdivfig::makeFigure(corners, sdivtest::cubeFaces());
    ASSERT_NE(surface, nullptr);
    surface->setMaterial(plain);
    writer.addFigure(surface.release());
    writer.writeWholeDocument(path);
}

// True when the segment passes through the box.
bool meshCommandsSegmentMeetsBox(const Qx3DSegment& segment, const MeshCommandsBox& box) {
    const Qx3DPoint a = segment.getStart();
    const Qx3DPoint d = segment.getEnd() - a;
    const double from[3] = {a.x, a.y, a.z};
    const double along[3] = {d.x, d.y, d.z};
    const double centre[3] = {box.centre.x, box.centre.y, box.centre.z};
    double enter = 0.0;
    double leave = 1.0;
    for (int k = 0; k < 3; ++k) {
        const double lo = centre[k] - box.half;
        const double hi = centre[k] + box.half;
        if (std::fabs(along[k]) < 1e-12) {
            if (from[k] < lo || from[k] > hi)
                return false;
            continue;
        }
        double t0 = (lo - from[k]) / along[k];
        double t1 = (hi - from[k]) / along[k];
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave)
            return false;
    }
    return true;
}

// A point inside `target` whose view ray through its pixel misses `other`,
// so that a click there reaches the target alone.
Qx3DPoint meshCommandsClearPoint(Qx3DView& view, const MeshCommandsBox& target,
                                 const MeshCommandsBox& other) {
    for (const double sx : {-0.7, 0.7})
        for (const double sy : {-0.7, 0.7})
            for (const double sz : {-0.7, 0.7}) {
                const Qx3DPoint p = target.centre + Qx3DPoint(sx, sy, sz) * target.half;
                double x = 0.0;
                double y = 0.0;
                view.camera().worldToScreen(p, x, y);
                if (!meshCommandsSegmentMeetsBox(view.camera().getScreenLine(x, y), other))
                    return p;
            }
    ADD_FAILURE() << "every point of the box shows in front of or behind the other";
    return target.centre;
}

std::vector<QxModelFigure*> meshCommandsSelected(CMy3DViewDoc& doc) {
    std::vector<QxModelFigure*> found;
    for (QxModelFigure* figure : doc.getFigureList())
        if (figure->isSelected())
            found.push_back(figure);
    return found;
}

class MeshCommandsEndToEndExclusiveDisplayTest : public documentEndToEnd::StartedProgram {
protected:
    ~MeshCommandsEndToEndExclusiveDisplayTest() override { QxMeshBooleanForm::resetRemembered(); }
};

TEST_F(MeshCommandsEndToEndExclusiveDisplayTest,
       JoinsFillsSmoothsRefinesAndUndoesBackToTheSavedBytes) {
    const std::string path = folder.file("meshes.kme");
    writeMeshCommandsFixture(path, folder.file("writer-autosave"));
    if (HasFatalFailure())
        return;
    start(path);
    CMy3DViewDoc& doc = this->doc();
    Qx3DView& view = mainView();
    const std::vector<QxModelFigure*> opened = doc.getFigureList();
    ASSERT_EQ(opened.size(), 5u);
    QxModelFigure* cubeA = opened[0];
    QxModelFigure* cubeB = opened[1];
    auto* openBox = static_cast<QxTriangleMeshFigure*>(opened[2]);
    auto* map = static_cast<QxHeightFieldFigure*>(opened[3]);
    auto* surface = static_cast<QxSDivSurfaceFigure*>(opened[4]);
    ASSERT_EQ(map->getType(), kFigureHeightField);
    ASSERT_EQ(surface->getType(), kFigureSDivSurface);
    QxGroupNode* groupA = cubeA->getGroup();
    QxGroupNode* groupB = cubeB->getGroup();
    ASSERT_NE(groupA, nullptr);
    ASSERT_NE(groupB, nullptr);
    QxMaterial* materialA = cubeA->getMaterial();
    QxMaterial* materialB = cubeB->getMaterial();
    ASSERT_NE(materialA, materialB);
    const std::string fixtureCopy = folder.file("fixture-saved.kme");
    doc.writeWholeDocument(fixtureCopy);
    const std::vector<std::uint8_t> savedAtStart = readWholeFile(fixtureCopy);
    ASSERT_FALSE(savedAtStart.empty());
    documentEndToEnd::ModalAnswers dialogs;

    // Both cubes by clicks (the second added with Shift), joined with
    // "和演算" chosen in the dialog.
    ASSERT_TRUE(waitUntilDrawn(view));
    clickAt(view, meshCommandsClearPoint(view, meshCommandsCubeA, meshCommandsCubeB));
    clickAt(view, meshCommandsClearPoint(view, meshCommandsCubeB, meshCommandsCubeA),
            Qt::ShiftModifier);
    ASSERT_EQ(meshCommandsSelected(doc), (std::vector<QxModelFigure*>{cubeA, cubeB}));
    {
        // Past the memory available the operation is refused once its
        // dialog is answered, naming the sizes; nothing is recorded.
        const QxMemoryBudget::ScopedAvailable memory(1000);
        QString refusal;
        dialogs.expect(QStringLiteral("三角形メッシュのブーリアン演算"),
                       [](QDialog& dialog) { documentEndToEnd::pressOk(dialog); });
        dialogs.expect(QApplication::applicationDisplayName(), [&refusal](QDialog& dialog) {
            if (auto* box = qobject_cast<QMessageBox*>(&dialog))
                refusal = box->text();
            dialog.reject();
        });
        const std::size_t figures = doc.getFigureList().size();
        const std::u16string before = newestEntry();
        ASSERT_TRUE(trigger({u"図形編集", u"三角形メッシュ"}, u"ブーリアン演算"));
        EXPECT_TRUE(dialogs.allAnswered());
        EXPECT_TRUE(refusal.startsWith(QStringLiteral("メモリが不足しています。必要なメモリは "))) << refusal.toStdString();
        EXPECT_EQ(doc.getFigureList().size(), figures);
        EXPECT_EQ(newestEntry(), before);
    }
    dialogs.expect(QStringLiteral("三角形メッシュのブーリアン演算"), [](QDialog& dialog) {
        auto* join = dialog.findChild<QAbstractButton*>(QStringLiteral("1574"));
        ASSERT_NE(join, nullptr);
        EXPECT_EQ(join->text(), QStringLiteral("和演算"));
        documentEndToEnd::clickIndicator(*join);
        EXPECT_TRUE(join->isChecked());
        documentEndToEnd::pressOk(dialog);
    });
    ASSERT_TRUE(trigger({u"図形編集", u"三角形メッシュ"}, u"ブーリアン演算"));
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(newestEntry(), u"三角形メッシュの和演算");
    const std::vector<QxModelFigure*>& afterJoin = doc.getFigureList();
    EXPECT_EQ(std::count(afterJoin.begin(), afterJoin.end(), cubeA), 0);
    EXPECT_EQ(std::count(afterJoin.begin(), afterJoin.end(), cubeB), 0);
    int piecesOfA = 0;
    int piecesOfB = 0;
    for (QxModelFigure* figure : afterJoin) {
        if (figure->getType() != kFigureTriangleMesh || figure == openBox)
            continue;
        if (figure->getMaterial() == materialA) {
            EXPECT_EQ(figure->getGroup(), groupA);
            ++piecesOfA;
        } else {
            EXPECT_EQ(figure->getMaterial(), materialB);
            EXPECT_EQ(figure->getGroup(), groupB);
            ++piecesOfB;
        }
    }
    EXPECT_GT(piecesOfA, 0);
    EXPECT_GT(piecesOfB, 0);

    // The open box by a click, then its hole closed: two new triangles,
    // selected, in the opening.
    clickAt(view, meshCommandsOpenBox.centre);
    ASSERT_EQ(meshCommandsSelected(doc), (std::vector<QxModelFigure*>{openBox}));
    ASSERT_TRUE(trigger({u"図形編集", u"三角形メッシュの部分"}, u"穴をふさぐ"));
    EXPECT_EQ(newestEntry(), u"穴をふさぐ");
    ASSERT_EQ(openBox->getTriangleCount(), 12);
    const double top = meshCommandsOpenBox.centre.z + meshCommandsOpenBox.half;
    int selectedParts = 0;
    for (int t = 0; t < openBox->getTriangleCount(); ++t) {
        if (!openBox->isPartSelected(t))
            continue;
        ++selectedParts;
        Qx3DTriangle triangle;
        openBox->getMesh()->getTriangle(t, triangle);
        for (int k = 0; k < 3; ++k) {
            Qx3DPoint corner;
            triangle.getVertex(corner, k);
            EXPECT_NEAR(corner.z, top, 1e-9);
        }
    }
    EXPECT_EQ(selectedParts, 2);

    // The height map by a click on its centre, then smoothed.
    QxHeightField* grid = map->getHeightField();
    ASSERT_NE(grid, nullptr);
    clickAt(view, grid->place(1, 1, 1));
    ASSERT_EQ(meshCommandsSelected(doc), (std::vector<QxModelFigure*>{map}));
    ASSERT_TRUE(trigger({u"図形編集", u"高さマップ"}, u"滑らかにする"));
    EXPECT_EQ(newestEntry(), u"滑らかにする（高さマップ）");
    EXPECT_FLOAT_EQ(grid->rows[1][1], 0.5625f);

    // The subdivision cube by a click, then refined to 24 quads.
    clickAt(view, meshCommandsSDivCube.centre);
    ASSERT_EQ(meshCommandsSelected(doc), (std::vector<QxModelFigure*>{surface}));
    {
        // Past the memory available the step is refused before it starts,
        // naming the sizes: no entry, the control mesh as it was.
        const QxMemoryBudget::ScopedAvailable memory(1000);
        QString refusal;
        dialogs.expect(QApplication::applicationDisplayName(), [&refusal](QDialog& dialog) {
            if (auto* box = qobject_cast<QMessageBox*>(&dialog))
                refusal = box->text();
            dialog.reject();
        });
        const std::u16string before = newestEntry();
        ASSERT_TRUE(trigger({u"細分割曲面"}, u"細分割"));
        EXPECT_TRUE(dialogs.allAnswered());
        EXPECT_TRUE(refusal.startsWith(QStringLiteral("メモリが不足しています。必要なメモリは "))) << refusal.toStdString();
        EXPECT_EQ(newestEntry(), before);
        EXPECT_EQ(surface->controlMesh()->faceCount, 6);
    }
    ASSERT_TRUE(trigger({u"細分割曲面"}, u"細分割"));
    EXPECT_EQ(newestEntry(), u"細分割");
    ASSERT_NE(surface->controlMesh(), nullptr);
    EXPECT_EQ(surface->controlMesh()->faceCount, 24);
    for (const QxSDivFace* face : surface->controlMesh()->faces)
        EXPECT_EQ(face->cornerCount, 4);

    // Every entry undone through the Edit menu, the selections included.
    undoEverything();
    EXPECT_EQ(doc.getFigureList(), opened);
    EXPECT_TRUE(meshCommandsSelected(doc).empty());
    EXPECT_EQ(openBox->getTriangleCount(), 10);
    EXPECT_EQ(grid->rows[1][1], 1.0f);
    EXPECT_EQ(surface->controlMesh()->faceCount, 6);
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();

    const std::vector<std::uint8_t> savedAtEnd = saveThroughFileMenu();
    EXPECT_EQ(savedAtEnd.size(), savedAtStart.size());
    EXPECT_TRUE(sameSavedDocument(savedAtEnd, savedAtStart))
        << "the saved document differs from the fixture's";
}

} // namespace
