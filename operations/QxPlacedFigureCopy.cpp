#include "operations/QxPlacedFigureCopy.h"

#include "figures/core/QxModelFigure.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"

std::unique_ptr<QxModelFigure> makeBareFigureCopy(const QxModelFigure& figure) {
    if (const auto* mesh = dynamic_cast<const QxTriangleMeshFigure*>(&figure)) {
        auto copy = std::make_unique<QxTriangleMeshFigure>();
        copy->copyFrom(*mesh); // the clone without its normals
        return copy;
    }
    return std::unique_ptr<QxModelFigure>(figure.clone());
}

void placeFigureCopy(QxModelFigure& copy, const Qx3DTMatrix& placement, bool mirrored) {
    auto* mesh = dynamic_cast<QxTriangleMeshFigure*>(&copy);
    if (mesh == nullptr) {
        if (mirrored)
            copy.reverse();
        copy.transform(placement);
        return;
    }
    // Reverse and transform recompute the normals while smooth shading is on:
    // hold it off through both and compute them once at the end.
    const bool smooth = mesh->smoothShading;
    mesh->smoothShading = false;
    if (mirrored)
        mesh->reverse();
    const bool moved = mesh->transform(placement);
    mesh->smoothShading = smooth;
    if (moved && smooth && !mesh->isInChange()) {
        mesh->getDrawer();
        mesh->updateNormals();
    }
}
