/*
 * Turns a deformation command into a running operation. The command table supplies the mode, id
 * and name, a dialog sets the orientation, and a factory given to startInteraction builds the
 * handler and sets it up. Shrink and twist need a single direction, while the other kinds work
 * from a reference and a centre axis. The dialogs work in the document's user coordinates and the
 * handlers in world coordinates, so directions are converted on the way in or out. A missing or
 * declined dialog ends the start with false before any handler exists.
 */
#include "operations/QxDragDeformStart.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "geometry/QxCamera.h"
#include "geometry/QxTransforms.h"
#include "interaction/QxDeformDirectionForm.h"
#include "interaction/QxInteractionView.h"
#include "operations/QxBendHandler.h"
#include "operations/QxDeformAxisForm.h"
#include "operations/QxDeformCommands.h"
#include "operations/QxDirectionDeformHandler.h"
#include "operations/QxHandleDeformHandler.h"
#include "geometry/QxOperationMatrices.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// The row of the kind's command, plain or animated.
const QxDeformCommand& deformCommandRow(QxDragDeformKind kind, bool animated) {
    // Lattice rows share this table and are passed over even if their kind matches. Without a
    // match the first row is returned, so the table must not be empty.
    for (const QxDeformCommand& row : deformCommands())
        if (!row.lattice && row.kind == kind && row.animated == animated)
            return row;
    return deformCommands().front();
}

// The main view's view-to-world matrix (the identity without a view).
Qx3DTMatrix deformEyeMatrix(QxViewManagerServices& views) {
    Qx3DTMatrix eye;
    setIdentityMatrix(eye);
    if (QxInteractionView* view = views.getMainInteractionView())
        view->camera().getViewMatrix(eye);
    return eye;
}

Qx3DTMatrix deformCursorRotation(QxViewManagerServices& views) {
    double centre[3], angles[3], size[3];
    views.get3DCursor(centre, angles, size);
    // Stored about z, x and y in that order.
    Qx3DTMatrix rotation;
    // The stored order is rearranged to x, y, z: stored angles of 30, 10 and 20 are passed as 10,
    // 20, 30.
    makeRotationMatrix(rotation, angles[1], angles[2], angles[0]);
    return rotation;
}

// Maps a direction and not a position: subtracting the image of the origin removes the
// translation. With a pure shift by (5, 0, 0), the vector (0, 0, 1) maps to (5, 0, 1) - (5, 0, 0)
// and stays (0, 0, 1).
Qx3DPoint deformImage(const Qx3DTMatrix& m, const Qx3DPoint& v) {
    return transformPoint(m, v) - transformPoint(m, Qx3DPoint(0, 0, 0));
}

} // namespace

int dragDeformMode(QxDragDeformKind kind, bool animated) {
    return deformCommandRow(kind, animated).mode;
}

int dragDeformCommand(QxDragDeformKind kind, bool animated) {
    return deformCommandRow(kind, animated).id;
}

bool startDragDeformation(CMy3DViewDoc& document, QxViewManagerServices& views,
                          QxDragDeformKind kind, bool animated) {
    const QxDeformCommand& row = deformCommandRow(kind, animated);
    const int mode = row.mode;
    std::vector<QxModelFigure*> selected;
    std::vector<QxModelFigure*> figures;
    // Everything after this call works on the filtered figures; the list in selected is not used
    // again.
    if (!deformCommandFigures(document, views, mode, row.id, animated, selected, figures))
        return false;
    // The dialogs' title: the command's undo name.
    const std::u16string plainName = deformCommandRow(kind, false).toolTip;
    const std::u16string name = row.toolTip;
    const Qx3DTMatrix eye = deformEyeMatrix(views);
    const Qx3DTMatrix cursor = deformCursorRotation(views);
    QxViewManagerServices* manager = &views;

    if (kind == QxDragDeformKind::shrink || kind == QxDragDeformKind::twist) {
        QxDeformDirectionDialog* dialog = installedFormDialog<QxDeformDirectionForm>();
        if (dialog == nullptr)
            return false;
        QxDeformDirectionForm form(name, figures);
        // The dialog is offered the z axes of the view and of the 3D cursor, both in user
        // coordinates like the values it returns.
        form.eyeDirection = document.worldToUcsVector(deformImage(eye, Qx3DPoint(0, 0, 1)));
        form.cursorAxis = document.worldToUcsVector(deformImage(cursor, Qx3DPoint(0, 0, 1)));
        if (!dialog->run(form))
            return false;
        const Qx3DPoint direction = document.ucsToWorldVector(Qx3DPoint(form.x, form.y, form.z));
        // The factory holds its own copies of the figure list and the direction, so it does not
        // depend on this function's locals. The view manager is held by pointer and must outlive
        // it.
        return views.startInteraction(
            mode, [manager, kind, animated, figures, direction]() -> std::unique_ptr<QxInteractionHandler> {
                if (kind == QxDragDeformKind::shrink) {
                    auto handler = std::make_unique<QxShrinkHandler>(*manager, animated);
                    handler->setUp(figures, direction);
                    return handler;
                }
                auto handler = std::make_unique<QxTwistHandler>(*manager, animated);
                handler->setUp(figures, direction);
                return handler;
            });
    }

    QxDeformAxisDialog* dialog = installedFormDialog<QxDeformAxisForm>();
    if (dialog == nullptr)
        return false;
    // The animated squeeze's dialog keeps the plain name.
    QxDeformAxisForm form(kind == QxDragDeformKind::squeeze ? plainName : name,
                          figures, &document);
    // These two matrices are handed over in world terms; the dialog has the document for
    // conversions.
    form.eyeMatrix = eye;
    form.cursorRotation = cursor;
    if (!dialog->run(form))
        return false;
    const Qx3DPoint reference = document.ucsToWorldVector(
        Qx3DPoint(form.reference[0], form.reference[1], form.reference[2]));
    const Qx3DPoint centre =
        document.ucsToWorldVector(Qx3DPoint(form.centre[0], form.centre[1], form.centre[2]));
    // The third axis is perpendicular to both chosen ones: centre (0, 0, 1) and reference (1, 0,
    // 0) give (0, 1, 0). Parallel axes would give a zero vector.
    const Qx3DPoint cross = Qx3DPoint::cross(centre, reference);
    const bool eyeChoice = form.choice == 1;
    // The view's own axes replace the dialog's for taper and squeeze when choice is 1. The pair
    // keeps the order used above: with y as the centre axis and x as the reference, y cross x is
    // (0, 0, -1). Bend and shear take cross and centre whatever the choice.
    const Qx3DPoint eyeReference = deformImage(eye, Qx3DPoint(1, 0, 0));
    const Qx3DPoint eyeCross = deformImage(eye, Qx3DPoint(0, 0, -1));
    return views.startInteraction(
        mode, [=]() -> std::unique_ptr<QxInteractionHandler> {
            switch (kind) {
            case QxDragDeformKind::bend: {
                auto handler = std::make_unique<QxBendHandler>(*manager, animated);
                handler->setUp(figures, cross, centre);
                return handler;
            }
            case QxDragDeformKind::shear: {
                auto handler = std::make_unique<QxShearHandler>(*manager, animated);
                handler->setUp(figures, cross, centre);
                return handler;
            }
            case QxDragDeformKind::taper: {
                auto handler = std::make_unique<QxTaperHandler>(*manager, animated);
                handler->setUp(figures, eyeChoice ? eyeReference : reference,
                               eyeChoice ? eyeCross : cross);
                return handler;
            }
            // Only squeeze arrives here, since shrink and twist have returned above. A new kind
            // would also land here unless it gets its own case.
            default: {
                auto handler = std::make_unique<QxSqueezeHandler>(*manager, animated);
                handler->setUp(figures, eyeChoice ? eyeReference : reference,
                               eyeChoice ? eyeCross : cross);
                return handler;
            }
            }
        });
}
