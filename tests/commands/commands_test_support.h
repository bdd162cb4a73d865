#pragma once
// Shared pieces of the add-dialog tests: a document with a recording view
// manager, and readers of the figures the generators make.

#include "commands/QxAddFigureForm.h"
#include "document/CMy3DViewDoc.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/document/fake_view_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace commands_test {

// A document whose view manager records its calls (the 3D cursor hidden); remembered dialog
// settings are forgotten before and after each test.
struct AddFormFixture : ::testing::Test {
    AddFormFixture() {
        QxAddFigureForm::forgetRememberedSettings();
        document.setViewManager(&views);
        views.documentForViews = &document;
        views.cursorVisible = false;
    }
    ~AddFormFixture() override { QxAddFigureForm::forgetRememberedSettings(); }

    // Shows the 3D cursor with these sizes along x, y, z.
    void showCursor(double sx, double sy, double sz) {
        views.cursorVisible = true;
        views.cursorSize[0] = sx;
        views.cursorSize[1] = sy;
        views.cursorSize[2] = sz;
    }

    std::u16string historyEntry(std::size_t index) {
        return document.undoHistory().historyBox().recordEntry(index);
    }
    std::size_t historySize() { return document.undoHistory().historyBox().recordEntryCount(); }
    QxModelFigure* lastFigure() {
        const auto& list = document.getFigureList();
        return list.empty() ? nullptr : list.back();
    }

    FakeViewManager views;
    CMy3DViewDoc document;
};

// A subdivision surface's control mesh as positions and corner lists.
struct SDivContent {
    std::vector<Qx3DPoint> positions;
    std::vector<std::vector<std::int32_t>> faces;
};

inline SDivContent readSDiv(const QxModelFigure* figure) {
    SDivContent content;
    const auto* sdiv = dynamic_cast<const QxSDivSurfaceFigure*>(figure);
    if (sdiv == nullptr || sdiv->controlMesh() == nullptr)
        return content;
    sdiv->controlMesh()->getVertexPositions(content.positions);
    std::vector<std::int32_t> counts;
    std::vector<QxSDivFaceTexCoords> tex;
    std::vector<QxSDivFaceMaterial> materials;
    sdiv->controlMesh()->copyTopologyAndData(content.faces, counts, tex, materials);
    return content;
}

inline const QxTriangleMesh* readMesh(const QxModelFigure* figure) {
    const auto* mesh = dynamic_cast<const QxTriangleMeshFigure*>(figure);
    return mesh != nullptr ? mesh->getMesh() : nullptr;
}

// The figure shape's box: maximum x, y, z, then minimum x, y, z.
inline void figureBox(const QxModelFigure* figure, double box[6]) {
    figure->getShape()->getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
}

// Every directed edge used once and each reversed edge used too: a closed,
// consistently oriented surface.
inline bool isClosedAndOriented(const std::vector<std::vector<std::int32_t>>& faces) {
    std::map<std::pair<int, int>, int> edges;
    for (const auto& face : faces)
        for (std::size_t k = 0; k < face.size(); ++k)
            ++edges[{face[k], face[(k + 1) % face.size()]}];
    for (const auto& [edge, uses] : edges)
        if (uses != 1 || edges.count({edge.second, edge.first}) == 0)
            return false;
    return true;
}

// The signed volume of a closed surface (positive when its faces face out).
inline double signedVolume(const std::vector<Qx3DPoint>& positions,
                           const std::vector<std::vector<std::int32_t>>& faces) {
    double volume = 0;
    for (const auto& face : faces) {
        const Qx3DPoint& a = positions[static_cast<std::size_t>(face[0])];
        for (std::size_t k = 1; k + 1 < face.size(); ++k) {
            const Qx3DPoint& b = positions[static_cast<std::size_t>(face[k])];
            const Qx3DPoint& c = positions[static_cast<std::size_t>(face[k + 1])];
            volume += a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) +
                      a.z * (b.x * c.y - b.y * c.x);
        }
    }
    return volume / 6.0;
}

} // namespace commands_test
