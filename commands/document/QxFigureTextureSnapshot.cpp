/*
 * Chooses the undo record class by figure type and returns a new record built from the figure in
 * its present state, so the call has to come before the textures change.
 */
#include "commands/document/QxFigureTextureSnapshot.h"

#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/basic/QxHeightFieldTextureUndoRecord.h"
#include "figures/core/QxModelFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/curves/QxSurfaceTextureUndoRecord.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshUndoRecords.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "subdivision/QxSDivSurfaceTexCoordUndoRecord.h"

QxUndoRecord* makeFigureTextureSnapshot(QxModelFigure* figure) {
    switch (figure->getType()) {
    case kFigureTriangleMesh:
        // The static_cast does no check at run time; each case relies on getType() matching the
        // object's class.
        return new QxTriangleMeshTextureUndoRecord(static_cast<QxTriangleMeshFigure*>(figure));
    case kFigureNurbsSurface:
        return new QxSurfaceTextureUndoRecord(static_cast<QxNurbsSurfaceFigure*>(figure));
    case kFigureSDivSurface:
        return new QxSDivSurfaceTexCoordUndoRecord(static_cast<QxSDivSurfaceFigure*>(figure));
    case kFigureHeightField:
        return new QxHeightFieldTextureUndoRecord(static_cast<QxHeightFieldFigure*>(figure));
    default:
        // A caller has to allow for null here.
        return nullptr;
    }
}
