// The model family's metaball-field exports: holding its recalculation, its
// voxel size, and a snapshot of its surface as a new mesh figure.

#include "api/exports/QxExportSupport.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "metaball/QxMetaballDocument.h"

using namespace kmApiExport;

// Controls when the document's metaball field is recalculated and hands its surface out as an
// ordinary mesh figure. Locking clears the field-current flag. Unlocking asks the metaball
// document for an update and marks the scene changed if that reports work done. The voxel size is
// read through the view document but set through the metaball document, and the snapshot leaves
// the view's tool mode first if that mode is not a persistent one.
KM_API void km_model_lockMetaSurfaceCalculation(void) noexcept {
    runVoid([](QxApiContext& context) {
        QxMetaballDocument& metaballs = context.document().metaballs();
        if (metaballs.isFieldCurrent())
            metaballs.setFieldCurrent(false);
    });
}

KM_API void km_model_unlockMetaSurfaceCalculation(void) noexcept {
    runVoid([](QxApiContext& context) {
        QxMetaballDocument& metaballs = context.document().metaballs();
        if (metaballs.isFieldCurrent())
            return;
        // Sets the flag again and polygonizes what changed meanwhile.
        if (metaballs.updateMetaSurface())
            context.document().setSceneChanged();
    });
}

KM_API double km_model_getMetaSurfaceVoxelSize(void) noexcept {
    return run<double>(0.0, [](QxApiContext& context) {
        return static_cast<double>(context.document().getMetaballVoxelSize());
    });
}

KM_API km_bool km_model_setMetaSurfaceVoxelSize(double size) noexcept {
    if (!allFinite(size))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        // The limit is tested on the double, before it is narrowed to float: 0.0001 passes,
        // 0.00005 returns 0 and leaves the voxel size as it was.
        if (!(size >= 0.0001))
            return 0;
        return context.document().metaballs().setMetaSurfaceVoxelSize(static_cast<float>(size)) ? 1 : 0;
    });
}

KM_API km_bool km_model_getMetaSurface(km_handle* figure) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        if (figure == nullptr)
            return 0;
        if (QxViewManagerServices* views = context.viewManager())
            if (!views->isPersistentInteractionMode(views->currentInteractionMode()))
                views->resetToDefaultInteraction();
        CMy3DViewDoc& document = context.document();
        // Without a surface or any meta elements the caller gets 0, and its output variable is
        // left unwritten.
        if (document.metaballs().getMetaSurface() == nullptr || !document.hasMetaElements())
            return 0;
        std::unique_ptr<QxTriangleMeshFigure> mesh = document.metaballs().makeTriangleMeshFromMetaSurface();
        if (!mesh)
            return 0;
        const std::vector<QxMaterial*>& materials = document.getMaterialList();
        mesh->setMaterial(materials.empty() ? nullptr : materials.front());
        context.watchMaterial(mesh->getMaterial());
        // The material has to be set and watched before this line, because release() leaves mesh
        // null.
        const km_handle value = make(context, std::make_unique<QxFigureHandle>(mesh.release(), false));
        if (value == nullptr)
            return 0;
        *figure = value;
        return 1;
    });
}
