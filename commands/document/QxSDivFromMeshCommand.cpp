/*
 * Turns selected triangle mesh figures into subdivision surfaces. The command picks the targets,
 * asks the form for options, and has a control mesh built for each source; that step copies
 * geometry, texture coordinates and materials, then marks creases, then joins triangles. The new
 * figures are added one by one and the converted sources are removed together at the end, all
 * within one QxCommandEdit.
 */
#include "commands/document/QxSDivFromMeshCommand.h"

#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxCommandFrame.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxTexCoords.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxMeshFaceRefs.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleTexCoords.h"
#include "geometry/Qx3DTriangle.h"
#include "interaction/QxMakeSDivSurfaceForm.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr double kDegree = 0.0174532925199433;

// Subdivision faces name their texture by its address in the coordinates'
// identifier word.
std::uint64_t sdivTextureIdentifier(const QxTexture* texture) {
    // Starts at zero so that the bytes a pointer narrower than 64 bits does not fill are defined,
    // and equal addresses give equal identifiers.
    std::uint64_t identifier = 0;
    static_assert(sizeof(texture) <= sizeof(identifier));
    std::memcpy(&identifier, &texture, sizeof(texture));
    return identifier;
}

Qx3DPoint sdivFaceUnitNormal(const QxMeshFaceRef& face) {
    return face.getTriangle().triangle.getNormal().normalized();
}

} // namespace

std::vector<std::array<bool, 3>> computeMeshEdgeCreases(QxTriangleMesh& mesh,
                                                        double smoothingAngleDegrees) {
    // At 30 degrees the threshold is 0.86603 + 0.00005 = 0.86608, so faces meeting at exactly 30
    // degrees are creased. At 0 degrees it is 1.00005, more than two unit normals can reach, so
    // every edge is creased.
    const double threshold = std::cos(smoothingAngleDegrees * kDegree) + 5e-05;
    std::vector<std::array<bool, 3>> creases(static_cast<std::size_t>(mesh.getFaceCount()));
    for (int i = 0; i < mesh.getFaceCount(); ++i) {
        const QxMeshFaceRef face = makeFaceRef(mesh, i);
        const Qx3DPoint n = sdivFaceUnitNormal(face);
        for (unsigned k = 0; k < 3; ++k) {
            QxMeshFaceRef other;
            // The zero vector makes the product 0 at a border, which is a crease for angles up to
            // 90 degrees. At 120 degrees the threshold is -0.49995 and the border edge stays
            // uncreased.
            const Qx3DPoint m =
                acrossEdge(face, k, &mesh, other) ? sdivFaceUnitNormal(other) : Qx3DPoint(0, 0, 0);
            creases[static_cast<std::size_t>(i)][k] = Qx3DPoint::dot(n, m) < threshold;
        }
    }
    return creases;
}

std::unique_ptr<QxSDivSurfaceMesh> makeControlMeshFromMeshFigure(QxTriangleMeshFigure& figure,
                                                                 bool creases, bool quads,
                                                                 double quadAngleDegrees) {
    QxTriangleMesh* source = figure.getMesh();
    if (source == nullptr || source->getFaceCount() == 0)
        return nullptr;
    // Corners, texture coordinates, materials and crease bits are all indexed by this same face
    // number, so every per-face array has to keep the source's order.
    const auto faceCount = static_cast<std::size_t>(source->getFaceCount());

    std::vector<Qx3DPoint> positions;
    positions.reserve(static_cast<std::size_t>(source->getVertexCount()));
    for (const auto& vertex : source->getVertices())
        positions.emplace_back(vertex->x, vertex->y, vertex->z);
    std::vector<std::int32_t> c0, c1, c2;
    source->getFaceCorners(c0, c1, c2);
    std::vector<std::vector<std::int32_t>> faces(faceCount);
    for (std::size_t i = 0; i < faceCount; ++i)
        faces[i] = {c0[i], c1[i], c2[i]};
    const std::vector<std::int32_t> cornerCounts(faceCount, 3);

    // Stays empty when the figure has no texture coordinates. Otherwise each face gets an array of
    // kTextureKindCount slots, and a slot stays null where the triangle has no entry for that
    // kind.
    std::vector<QxSDivFaceTexCoords> texCoords;
    if (figure.hasTextureCoords()) {
        texCoords.resize(faceCount);
        for (std::size_t i = 0; i < faceCount; ++i) {
            texCoords[i] = std::make_unique<std::unique_ptr<QxTexCoords>[]>(kTextureKindCount);
            for (int kind = 0; kind < kTextureKindCount; ++kind) {
                const QxTriangleTexCoords* entry =
                    figure.getTriangleTextureCoords(kind, static_cast<int>(i));
                if (entry == nullptr)
                    continue;
                auto coords = std::make_unique<QxTexCoords>(3);
                coords->identifier = sdivTextureIdentifier(entry->texture);
                for (int j = 0; j < 3; ++j) {
                    coords->getU()[j] = entry->u[j];
                    coords->getV()[j] = entry->v[j];
                }
                texCoords[i][static_cast<std::size_t>(kind)] = std::move(coords);
            }
        }
    }
    // Empty as well unless the figure carries partial materials; then there is one entry per
    // triangle.
    std::vector<QxSDivFaceMaterial> materials;
    if (figure.getPartialMaterials() != nullptr) {
        materials.resize(faceCount);
        for (std::size_t i = 0; i < faceCount; ++i)
            materials[i].material = figure.getTrianglePartialMaterial(static_cast<int>(i));
    }

    auto mesh = std::make_unique<QxSDivSurfaceMesh>(QxSDivSurfaceFigure::kTextureKindCount);
    // A failed build gives the same null as a figure without triangles, so the command keeps that
    // source.
    if (!mesh->build(positions, faces, cornerCounts, std::move(texCoords), materials))
        return nullptr;
    // Face i is still triangle i of the source here, with edges 0 to 2 in the same places. Joining
    // pairs ends that match, so the bits must be set first; the joining also needs them, since it
    // must not cross a crease.
    if (creases) {
        mesh->rebuildArrays();
        const std::vector<std::array<bool, 3>> bits =
            computeMeshEdgeCreases(*source, static_cast<double>(figure.smoothingAngle));
        for (std::size_t i = 0; i < faceCount; ++i)
            mesh->setFaceEdgeCreases(static_cast<std::int32_t>(i),
                                     {bits[i][0], bits[i][1], bits[i][2]});
    }
    if (quads) {
        // The selection is passed only when parts are selected, so that its border limits the
        // joining; otherwise null lets the whole mesh take part.
        const bool partial = figure.arePartsSelected();
        mesh->mergeTrianglePairs(quadAngleDegrees, partial ? &figure.partSelection : nullptr);
    }
    mesh->rebuildArrays();
    mesh->updateBoundingBox();
    return mesh;
}

void onMakeSDivSurfaceFromMesh(CMy3DViewDoc& document) {
    const QxCommandSelectionRequest request =
        wholeFiguresRequest({kFigureTriangleMesh}, u"三角形メッシュから作成");
    std::vector<int> targets;
    if (!takeCommandTargets(document, request, 33168, targets))
        return;
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    // Filtering before the dialog means the user is not asked for options when no mesh is left to
    // convert.
    std::erase_if(targets, [&](int index) {
        return isBoneGroup(list[static_cast<std::size_t>(index)]->getGroup());
    });
    if (targets.empty()) {
        showCommandMessage(document, u"この操作は、ボーンに属していない三角形メッシュに対して実行できます。");
        return;
    }
    QxMakeSDivSurfaceForm form;
    if (!runCommandForm(form))
        return;

    QxCommandEdit edit(document);
    QxDocumentPrompts* prompts = document.prompts();
    if (prompts != nullptr)
        prompts->setWaitCursor(true);
    // A mesh without triangles gives no surface and stays.
    std::vector<int> converted;
    // The sources are looked up by index in the live figure list, so none may be removed inside
    // this loop: taking out index 2 would shift a later target 5 to 4.
    for (const int index : targets) {
        auto* source = static_cast<QxTriangleMeshFigure*>(list[static_cast<std::size_t>(index)]);
        std::unique_ptr<QxSDivSurfaceMesh> mesh = makeControlMeshFromMeshFigure(
            *source, form.setCreases, form.makeQuads, static_cast<double>(form.allowedAngle));
        if (!mesh)
            continue;
        // Only indices that produced a surface are noted, so the removal below cannot take away a
        // mesh that has no replacement.
        converted.push_back(index);
        auto figure = std::make_unique<QxSDivSurfaceFigure>();
        figure->select(true);
        figure->setShape(mesh.release());
        figure->setMaterial(source->getMaterial());
        QxSDivSurfaceFigure* added = figure.release();
        // The surface joins its source's group while the source is still in the document and its
        // group can be read.
        if (QxGroupNode* group = source->getGroup())
            group->addMember(added, true);
        edit.addFigure(added, nullptr);
    }
    // Reset before the check below, so that both ways out leave the normal cursor.
    if (prompts != nullptr)
        prompts->setWaitCursor(false);
    // No source gave a surface, so the edit is given up and no history entry is committed.
    if (converted.empty()) {
        edit.abandon();
        return;
    }
    edit.removeSources(converted);
    edit.commit(u"細分割曲面作成");
}
