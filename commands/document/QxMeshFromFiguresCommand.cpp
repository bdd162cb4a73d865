/*
 * Welds triangles and triangle meshes into one new mesh figure that takes their place.
 * weldFiguresIntoMesh goes over the sources twice in the same order: the first pass adds the
 * triangles and notes which face each one became, the second uses those notes to carry texture
 * coordinates to the right faces. Both passes must count the triangles alike, or the coordinates
 * land on wrong faces. The command adds the frame around it: progress window, wait cursor, group
 * membership and history entry.
 */
#include "commands/document/QxMeshFromFiguresCommand.h"

#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxCommandFrame.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxViewManagerServices.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleTexCoords.h"
#include "mesh/QxTriangleFigure.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kWeldTolerance = 1e-05;

std::int64_t currentSecond() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

// The sources are only read, and the caller owns the figure in the result. With no usable source
// the result is still a figure, with an empty mesh and neither material nor group.
QxWeldedMesh weldFiguresIntoMesh(const std::vector<QxModelFigure*>& figures,
                                 int mainViewTextureKind,
                                 const std::function<void(double)>& progress) {
    std::vector<QxModelFigure*> sources;
    std::size_t total = 0;
    for (QxModelFigure* figure : figures) {
        if (figure == nullptr)
            continue;
        if (figure->getType() == kFigureTriangle) {
            sources.push_back(figure);
            total += 1;
        } else if (figure->getType() == kFigureTriangleMesh) {
            sources.push_back(figure);
            const QxTriangleMesh* mesh = static_cast<QxTriangleMeshFigure*>(figure)->getMesh();
            // A mesh figure without a mesh stays among the sources but counts as 0 triangles, here
            // and in both passes below.
            total += mesh != nullptr ? static_cast<std::size_t>(mesh->getFaceCount()) : 0u;
        }
    }

    QxWeldedMesh result;
    auto mesh = std::make_unique<QxTriangleMeshShape>();
    // The first source sets the material of the whole figure and the group the others are compared
    // with.
    QxGroupNode* group = sources.empty() ? nullptr : sources.front()->getGroup();
    QxMaterial* material = sources.empty() ? nullptr : sources.front()->getMaterial();
    std::vector<QxMaterial*> materials;
    bool materialsDiffer = false;
    // faceOf[k]: the new face of the k-th source triangle, or -1 when the
    // mesh dropped it.
    std::vector<std::int32_t> faceOf;
    faceOf.reserve(total);
    // The count is clamped because reserve takes an int.
    mesh->reserve(static_cast<int>(std::min<std::size_t>(total, std::numeric_limits<int>::max())));
    std::size_t done = 0;
    std::int64_t lastSecond = currentSecond();

    // Each call adds exactly one entry to faceOf, but one to materials only if a face was made, so
    // materials.size() is the index of the next face. With three triangles of which the second is
    // dropped, faceOf becomes 0, -1, 1 and materials holds two entries.
    const auto addOne = [&](const Qx3DTriangle& triangle, QxMaterial* entry) {
        if (mesh->addTriangle(triangle, kWeldTolerance)) {
            faceOf.push_back(static_cast<std::int32_t>(materials.size()));
            materials.push_back(entry);
            if (entry != nullptr)
                materialsDiffer = true;
        } else {
            faceOf.push_back(-1);
        }
    };

    for (QxModelFigure* figure : sources) {
        // Once null, the group stays null: for sources in groups A, B, A the second clears it, and
        // the third differs from null and clears it again.
        if (figure->getGroup() != group)
            group = nullptr;
        if (figure->getType() == kFigureTriangle) {
            const auto* triangle = static_cast<const QxTriangleFigure*>(figure);
            QxMaterial* own = triangle->getMaterial();
            // A null entry stands for the figure's common material, so triangles that share it do
            // not force a per-triangle list.
            addOne(triangle->getTriangle(), own == material ? nullptr : own);
            done += 1;
        } else {
            const auto* meshFigure = static_cast<const QxTriangleMeshFigure*>(figure);
            const QxTriangleMesh* source = meshFigure->getMesh();
            const int count = source != nullptr ? source->getFaceCount() : 0;
            const bool hasList = meshFigure->getPartialMaterials() != nullptr;
            Qx3DTriangle triangle;
            for (int i = 0; i < count; ++i) {
                source->getTriangle(i, triangle);
                addOne(triangle, hasList ? meshFigure->getTrianglePartialMaterial(i) : nullptr);
            }
            done += static_cast<std::size_t>(count);
        }
        // The clock is read once per source, not per triangle, so a single large mesh reports
        // nothing until it has been added completely.
        const std::int64_t second = currentSecond();
        if (second != lastSecond) {
            lastSecond = second;
            if (progress && total != 0)
                progress(std::min(1.0, static_cast<double>(done) / static_cast<double>(total)));
        }
    }
    mesh->buildTopology();
    // Read before the mesh is handed to the figure, since the unique_ptr is null after release().
    // The texture lists are sized by it.
    const int faceCount = mesh->getFaceCount();

    auto figure = std::make_unique<QxTriangleMeshFigure>();
    figure->setShape(mesh.release());

    // Texture coordinates: a second pass over the same triangles.
    std::array<std::unique_ptr<QxTriangleTexCoordsList>, kTextureKindCount> lists;
    // A list is made on first use, so a kind that no source has stays unset. Its entries start out
    // null, and faces whose source has no coordinates of that kind keep them so.
    const auto listOf = [&](int kind) -> QxTriangleTexCoordsList& {
        auto& list = lists[static_cast<std::size_t>(kind)];
        if (!list) {
            list = std::make_unique<QxTriangleTexCoordsList>();
            list->resize(static_cast<std::size_t>(faceCount));
        }
        return *list;
    };
    // Position in faceOf of the current source's first triangle. It has to advance by the same
    // counts as in the first pass, dropped triangles included: after a single triangle and a mesh
    // of 12 it is 13.
    std::size_t offset = 0;
    for (QxModelFigure* source : sources) {
        if (source->getType() == kFigureTriangle) {
            const auto* triangle = static_cast<const QxTriangleFigure*>(source);
            const QxTriangleTexCoords* mapping = triangle->getStoredTextureMapping();
            const std::int32_t face = faceOf[offset];
            if (mapping != nullptr && mainViewTextureKind == kTextureStandard) {
                QxTriangleTexCoordsList& list = listOf(kTextureStandard);
                if (face >= 0)
                    list[static_cast<std::size_t>(face)] =
                        std::make_unique<QxTriangleTexCoords>(*mapping);
            }
            offset += 1;
            continue;
        }
        const auto* meshFigure = static_cast<const QxTriangleMeshFigure*>(source);
        const int count = meshFigure->getMesh() != nullptr ? meshFigure->getMesh()->getFaceCount()
                                                           : 0;
        for (int kind = 0; kind < kTextureKindCount; ++kind) {
            const QxTriangleTexCoordsList* own = meshFigure->getTextureCoordsOfKind(kind);
            if (own == nullptr)
                continue;
            QxTriangleTexCoordsList& list = listOf(kind);
            // A list may be shorter or longer than the mesh has triangles; only entries that have
            // a triangle are read.
            const std::size_t n = std::min(own->size(), static_cast<std::size_t>(count));
            for (std::size_t i = 0; i < n; ++i) {
                const std::int32_t face = faceOf[offset + i];
                // Entries are copied, so the new figure shares no coordinates with sources that
                // are removed later.
                if ((*own)[i] && face >= 0)
                    list[static_cast<std::size_t>(face)] =
                        std::make_unique<QxTriangleTexCoords>(*(*own)[i]);
            }
        }
        offset += static_cast<std::size_t>(count);
    }
    for (int kind = 0; kind < kTextureKindCount; ++kind)
        if (lists[static_cast<std::size_t>(kind)])
            figure->setTextureCoordsOfKind(kind, std::move(lists[static_cast<std::size_t>(kind)]));

    figure->setMaterial(material);
    figure->smoothShading = true;
    figure->updateNormals();
    figure->select(true);
    // Without a differing entry the figure's own material is enough and no list is set.
    if (materialsDiffer)
        figure->setPartialMaterials(materials);
    result.figure = std::move(figure);
    result.group = group;
    return result;
}

void onMakeTriangleMeshFromFigures(CMy3DViewDoc& document) {
    const QxCommandSelectionRequest request =
        wholeFiguresRequest({kFigureTriangle, kFigureTriangleMesh}, u"三角形メッシュ作成");
    std::vector<int> targets;
    if (!takeCommandTargets(document, request, 32862, targets))
        return;

    // The drawing threads are waited for before the edit begins to change the document.
    QxViewManagerServices* views = document.viewManager();
    if (views != nullptr)
        views->waitForDrawingThreads();
    QxCommandEdit edit(document);
    std::unique_ptr<QxCommandProgress> window;
    if (QxCommandDialogs* dialogs = commandDialogs()) {
        window = dialogs->openProgress();
        if (window)
            window->setTaskText(u"三角形メッシュの作成中...");
    }
    QxDocumentPrompts* prompts = document.prompts();
    if (prompts != nullptr)
        prompts->setWaitCursor(true);

    // Collected in the order of the targets, so the first target decides the material of the
    // result.
    std::vector<QxModelFigure*> figures;
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    for (const int index : targets)
        figures.push_back(list[static_cast<std::size_t>(index)]);
    const int kind = views != nullptr ? views->getMainViewTextureType() : kTextureStandard;
    // The callback refers to the local window, which must therefore outlive this call; the window
    // may be null when no dialogs are installed or none was opened.
    QxWeldedMesh welded = weldFiguresIntoMesh(figures, kind, [&window](double fraction) {
        if (window)
            window->setProgress(fraction);
    });

    QxTriangleMeshFigure* figure = welded.figure.release();
    // A member of a bone takes its binding at once.
    if (welded.group != nullptr)
        welded.group->addMember(figure, true);
    // The group is passed as null because the figure has already joined its group above. The
    // sources are removed only now, when the weld no longer needs them.
    edit.addFigure(figure, nullptr);
    edit.removeSources(targets);
    if (prompts != nullptr)
        prompts->setWaitCursor(false);
    // The progress window is closed before the entry is committed.
    window.reset();
    edit.commit(u"三角形メッシュの作成");
}
