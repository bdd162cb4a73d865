/*
 * Builds one set of dialog values from a selection of meshes and writes the edited values back to
 * the meshes. The values start from the first mesh, the others are compared with it, and the
 * undetermined flags decide what is written once the dialog returns. Every non-null mesh gets its
 * own edit record inside the caller's compound. The shorter overload takes its dialog from a
 * pointer shared by the whole program.
 */
#include "figures/trimesh/QxTriangleMeshAttributes.h"

#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxFigureServices.h"
#include "figures/materials/QxMaterial.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshInformation.h"
#include "figures/trimesh/QxTriangleMeshUndoRecords.h"

#include <algorithm>
#include <memory>

QxTriangleMeshAttributeValues
makeTriangleMeshAttributeValues(const std::vector<QxTriangleMeshFigure*>& figures) {
    QxTriangleMeshAttributeValues values;
    // Filled before the early return, so an empty selection still gets its information text while
    // the other values keep their defaults.
    values.information = makeTriangleMeshInformation(figures);
    if (figures.empty() || figures.front() == nullptr)
        return values;

    const QxTriangleMeshFigure& first = *figures.front();
    values.material = first.getMaterial();
    values.materialColor = values.material != nullptr ? values.material->getDiffuse() : 0;
    values.smoothShading = first.smoothShading;
    values.smoothingAngle = first.smoothingAngle;
    values.drawType = first.drawType;
    values.autoDivisionForRendering = first.autoDivisionForRendering;
    values.roundInward = first.roundInward;

    float lowest = first.smoothingAngle;
    float highest = first.smoothingAngle;
    for (const QxTriangleMeshFigure* f : figures) {
        if (f == nullptr)
            continue;
        // The flags are or-ed, so one differing mesh is enough and a later matching one cannot
        // clear them. Materials are compared by pointer, not by content.
        values.materialUndetermined |= f->getMaterial() != first.getMaterial();
        values.smoothShadingUndetermined |= f->smoothShading != first.smoothShading;
        values.drawTypeUndetermined |= f->drawType != first.drawType;
        values.autoDivisionForRenderingUndetermined |=
            f->autoDivisionForRendering != first.autoDivisionForRendering;
        values.roundInwardUndetermined |= f->roundInward != first.roundInward;
        lowest = std::min(lowest, f->smoothingAngle);
        highest = std::max(highest, f->smoothingAngle);
    }
    // The whole spread is tested, not the distance to the first mesh: 60, 60.00003 and 59.99996
    // each lie within 5e-5 of 60, yet the spread of 7e-5 makes the angle undetermined.
    values.smoothingAngleUndetermined =
        static_cast<double>(highest) - static_cast<double>(lowest) > smoothingAngleAgreement;
    return values;
}

bool editAttributes(QxCompoundUndoRecord& parent, const std::vector<QxTriangleMeshFigure*>& figures,
                    QxDocumentServices* document, QxTriangleMeshAttributeDialog& dialog) {
    QxTriangleMeshAttributeValues values = makeTriangleMeshAttributeValues(figures);
    if (!dialog.run(values))
        return false;

    const QxDrawingLock lock(document != nullptr ? document->getViewManager() : nullptr);
    for (QxTriangleMeshFigure* figure : figures) {
        if (figure == nullptr)
            continue;
        // Both records are built from the figure before any attribute is written; built later,
        // they would meet the new values.
        auto edit = std::make_unique<QxTriangleMeshEditUndoRecord>(figure);
        edit->addRecord(new QxTriangleMeshAttributeUndoRecord(figure));

        if (!values.materialUndetermined)
            figure->setMaterial(values.material);
        if (!values.drawTypeUndetermined)
            figure->drawType = values.drawType;
        if (!values.smoothShadingUndetermined)
            figure->smoothShading = values.smoothShading;
        // Must come before the normals step below. That step tests the figure's own flag, so with
        // shading left undetermined only the meshes that are already smooth are updated.
        if (!values.smoothingAngleUndetermined)
            figure->smoothingAngle = values.smoothingAngle;
        // Turning smooth drawing off keeps the normals; with it on they follow
        // the angle at once.
        if (figure->smoothShading)
            figure->updateNormals();
        if (!values.autoDivisionForRenderingUndetermined)
            figure->autoDivisionForRendering = values.autoDivisionForRendering;
        if (!values.roundInwardUndetermined)
            figure->roundInward = values.roundInward;

        parent.addRecord(edit.release());
    }
    return true;
}

namespace {
// Not owned here; an installed dialog must outlive its use or be replaced by null first.
QxTriangleMeshAttributeDialog* installedTriangleMeshDialog = nullptr;
}

void setTriangleMeshAttributeDialog(QxTriangleMeshAttributeDialog* dialog) {
    installedTriangleMeshDialog = dialog;
}

QxTriangleMeshAttributeDialog* getTriangleMeshAttributeDialog() {
    return installedTriangleMeshDialog;
}

bool editAttributes(QxCompoundUndoRecord& parent, const std::vector<QxTriangleMeshFigure*>& figures,
                    QxDocumentServices* document) {
    QxTriangleMeshAttributeDialog* dialog = getTriangleMeshAttributeDialog();
    return dialog != nullptr && editAttributes(parent, figures, document, *dialog);
}
