#include "commands/document/QxMeshBooleanCommand.h"

#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxCommandFrame.h"
#include "document/CMy3DViewDoc.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "document/QxDocumentPrompts.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/trimesh/QxMeshBoolean.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxMemoryBudget.h"
#include "mesh/QxMeshBooleanForm.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// A mesh as indexed lists: vertex positions and the corners of each face.
struct BooleanIndexedMesh {
    std::vector<Qx3DPoint> points;
    std::vector<std::int32_t> c0, c1, c2;
};

template <typename Mesh>
BooleanIndexedMesh booleanIndexedMesh(const Mesh& mesh) {
    BooleanIndexedMesh out;
    out.points.resize(static_cast<std::size_t>(mesh.getVertexCount()));
    for (int v = 0; v < mesh.getVertexCount(); ++v)
        mesh.getVertex(out.points[static_cast<std::size_t>(v)], v);
    mesh.getFaceCorners(out.c0, out.c1, out.c2);
    return out;
}

// The box of both meshes: lo and hi per axis.
struct BooleanBox {
    std::array<double, 3> lo{1e300, 1e300, 1e300};
    std::array<double, 3> hi{-1e300, -1e300, -1e300};
    void add(const std::vector<Qx3DPoint>& points) {
        for (const Qx3DPoint& p : points) {
            const double c[3] = {p.x, p.y, p.z};
            for (int k = 0; k < 3; ++k) {
                lo[static_cast<std::size_t>(k)] = std::min(lo[static_cast<std::size_t>(k)], c[k]);
                hi[static_cast<std::size_t>(k)] = std::max(hi[static_cast<std::size_t>(k)], c[k]);
            }
        }
    }
};

// The dialog's choice as the kernel's mode: union and product swap places.
int booleanKernelMode(int operation) {
    switch (operation) {
    case 1:
        return 2;
    case 2:
        return 1;
    default:
        return 0;
    }
}

const char16_t* booleanEntryName(int operation) {
    switch (operation) {
    case 1:
        return u"三角形メッシュの和演算";
    case 2:
        return u"三角形メッシュの積演算";
    default:
        return u"三角形メッシュの交差計算";
    }
}

// Points moved to s × (p − c), or back with p / s + c.
void booleanScaleInto(std::vector<Qx3DPoint>& points, double s, const Qx3DPoint& c) {
    for (Qx3DPoint& p : points)
        p = Qx3DPoint((p.x - c.x) * s, (p.y - c.y) * s, (p.z - c.z) * s);
}
void booleanScaleBack(std::vector<Qx3DPoint>& points, double s, const Qx3DPoint& c) {
    const double back = 1.0 / s;
    for (Qx3DPoint& p : points)
        p = Qx3DPoint(p.x * back + c.x, p.y * back + c.y, p.z * back + c.z);
}

// Null when the piece has no face the build keeps.
QxTriangleMeshFigure* makeBooleanPieceFigure(const QxTriangleMesh32& piece,
                                             const QxTriangleMeshFigure& source, double s,
                                             const Qx3DPoint& c) {
    BooleanIndexedMesh lists = booleanIndexedMesh(piece);
    booleanScaleBack(lists.points, s, c);
    auto shape = std::make_unique<QxTriangleMeshShape>();
    std::vector<bool> accepted;
    if (!shape->build(accepted, lists.points, lists.c0, lists.c1, lists.c2))
        return nullptr;
    shape->updateBoundingBox();
    auto figure = std::make_unique<QxTriangleMeshFigure>();
    figure->copyAttributes(source);
    figure->setMaterial(source.getMaterial());
    figure->setShape(shape.release());
    figure->smoothingAngle = source.smoothingAngle;
    figure->smoothShading = source.smoothShading;
    figure->refreshNormals();
    return figure.release();
}

// Bytes a triangle of the operands takes while the operation runs: the two
// working meshes, their pieces and the pieces' figures, each about the 380
// bytes a triangle a mesh figure takes in the document (measured on 10^6-
// triangle imports).
constexpr std::uint64_t kBooleanBytesPerTriangle = 3 * 380;

// Refuses, with the sizes, an operation the memory available cannot hold.
bool booleanFits(CMy3DViewDoc& document, const QxTriangleMeshFigure& a, const QxTriangleMeshFigure& b) {
    const std::uint64_t triangles = static_cast<std::uint64_t>(std::max(a.getTriangleCount(), 0)) +
                                    static_cast<std::uint64_t>(std::max(b.getTriangleCount(), 0));
    const std::uint64_t asked = QxMemoryBudget::bytesFor(triangles, kBooleanBytesPerTriangle);
    const std::uint64_t available = QxMemoryBudget::availableBytes();
    if (asked <= available)
        return true;
    showCommandMessage(document, QxMemoryBudget::refusalMessage(asked, available));
    return false;
}

} // namespace

void onMeshBoolean(CMy3DViewDoc& document) {
    const QxCommandSelectionRequest request =
        wholeFiguresRequest({kFigureTriangleMesh}, u"ブーリアン演算");
    std::vector<int> targets;
    if (!takeCommandTargets(document, request, 33125, targets))
        return;

    // The selected meshes of the whole list, those of bones left out.
    std::vector<int> meshes;
    bool boneSeen = false;
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const QxModelFigure* figure = list[i];
        if (figure == nullptr || figure->getType() != kFigureTriangleMesh || !figure->isSelected())
            continue;
        if (isBoneGroup(figure->getGroup()))
            boneSeen = true;
        else
            meshes.push_back(static_cast<int>(i));
    }
    if (meshes.size() != 2) {
        showCommandMessage(document, boneSeen
                                         ? u"ボーンに属している図形の頂点は編集できません。"
                                         : u"この操作は、三角形メッシュを2つ選択してから行って下さい。");
        return;
    }
    auto& meshA = static_cast<QxTriangleMeshFigure&>(*list[static_cast<std::size_t>(meshes[0])]);
    auto& meshB = static_cast<QxTriangleMeshFigure&>(*list[static_cast<std::size_t>(meshes[1])]);
    if (meshA.getMesh() == nullptr || meshB.getMesh() == nullptr)
        return;

    QxMeshBooleanForm form;
    if (!meshA.getMesh()->isClosed() || !meshB.getMesh()->isClosed())
        form.restrict(u"閉じていない三角形メッシュが選択されたため、交差計算のみが実行できます。");
    if (!runCommandForm(form))
        return;
    if (!booleanFits(document, meshA, meshB))
        return;

    // The working box: the larger extent of both becomes 100 about the origin.
    BooleanIndexedMesh listsA = booleanIndexedMesh(*meshA.getMesh());
    BooleanIndexedMesh listsB = booleanIndexedMesh(*meshB.getMesh());
    BooleanBox box;
    box.add(listsA.points);
    box.add(listsB.points);
    double extent = -9999999999.0;
    for (std::size_t k = 0; k < 3; ++k)
        extent = std::max(extent, box.hi[k] - box.lo[k]);
    // Meshes without extent give no scale: nothing to compute, nothing recorded.
    if (!(extent >= 5e-05))
        return;
    const double s = 100.0 / extent;
    const Qx3DPoint centre((box.hi[0] + box.lo[0]) * 0.5, (box.hi[1] + box.lo[1]) * 0.5,
                           (box.hi[2] + box.lo[2]) * 0.5);
    booleanScaleInto(listsA.points, s, centre);
    booleanScaleInto(listsB.points, s, centre);

    QxDocumentPrompts* prompts = document.prompts();
    if (prompts != nullptr)
        prompts->setWaitCursor(true);
    QxCommandEdit edit(document);
    QxTriangleMesh32 workA;
    QxTriangleMesh32 workB;
    std::vector<bool> accepted;
    workA.build(accepted, listsA.points, listsA.c0, listsA.c1, listsA.c2);
    workB.build(accepted, listsB.points, listsB.c0, listsB.c1, listsB.c2);
    std::vector<std::unique_ptr<QxTriangleMesh32>> piecesOfA;
    std::vector<std::unique_ptr<QxTriangleMesh32>> piecesOfB;
    meshBoolean(workB, workA, piecesOfA, piecesOfB, booleanKernelMode(form.operation));
    if (prompts != nullptr)
        prompts->setWaitCursor(false);

    // Each piece is recorded in the edit as it enters the document, so that a
    // heap that runs out while later pieces are added takes the earlier ones
    // back with the rest of the edit.
    const auto appendPieces = [&](const std::vector<std::unique_ptr<QxTriangleMesh32>>& pieces,
                                  const QxTriangleMeshFigure& source) {
        QxGroupNode* group = source.getGroup();
        for (const std::unique_ptr<QxTriangleMesh32>& piece : pieces) {
            QxTriangleMeshFigure* figure = makeBooleanPieceFigure(*piece, source, s, centre);
            if (figure == nullptr)
                continue;
            edit.addFigure(figure, nullptr);
            if (group != nullptr)
                group->addMember(figure, true);
        }
    };
    appendPieces(piecesOfA, meshA);
    appendPieces(piecesOfB, meshB);
    edit.addRecord(document.replaceFiguresWithUndo(meshes));
    edit.commit(booleanEntryName(form.operation));
}
