/*
 * Collects the figures to deform, runs the frame dialog on them and hands the result to a new
 * handler. The dialog works in user coordinates while the handler's frame angles are taken from
 * world directions, so the two vectors are converted in between. Each early return comes before
 * the interaction is started, so a missing or refused dialog starts nothing.
 */
#include "operations/QxFFDStart.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "geometry/QxCamera.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"
#include "interaction/QxInteractionView.h"
#include "operations/QxDeformCommands.h"
#include "operations/QxFFDHandler.h"
#include "operations/QxFFDParamForm.h"

#include <memory>
#include <vector>


bool startLatticeDeformation(CMy3DViewDoc& document, QxViewManagerServices& views, bool animated) {
    const int mode = animated ? QxFFDHandler::animatedMode : QxFFDHandler::plainMode;
    std::vector<QxModelFigure*> all;
    std::vector<QxModelFigure*> passing;
    if (!deformCommandFigures(document, views, mode, animated ? 33613 : 32903, animated, all,
                              passing))
        return false;
    QxFFDParamDialog* dialog = installedFormDialog<QxFFDParamForm>();
    if (dialog == nullptr)
        return false;
    // The animated command fits the frame to every selected figure.
    QxFFDParamForm form(animated ? all : passing, &document);
    // Without a main view the matrix keeps the identity set by the form's constructor.
    if (QxInteractionView* main = views.getMainInteractionView())
        main->camera().getViewMatrix(form.eyeMatrix);
    double centre[3], cursorAngles[3], size[3];
    views.get3DCursor(centre, cursorAngles, size);
    // Stored about z, x and y in that order.
    makeRotationMatrix(form.cursorRotation, cursorAngles[1], cursorAngles[2], cursorAngles[0]);
    if (!dialog->run(form))
        return false;
    const Qx3DPoint reference = document.ucsToWorldVector(
        Qx3DPoint(form.reference[0], form.reference[1], form.reference[2]));
    const Qx3DPoint axis =
        document.ucsToWorldVector(Qx3DPoint(form.centre[0], form.centre[1], form.centre[2]));
    // Parallel directions give the world frame.
    double angles[3] = {0, 0, 0};
    // Resetting all three discards whatever a failed call may have written.
    if (!getFrameRotationAngles(reference, axis, angles[0], angles[1], angles[2]))
        angles[0] = angles[1] = angles[2] = 0;
    const int counts[3] = {form.counts[0], form.counts[1], form.counts[2]};
    QxViewManagerServices* manager = &views;
    // The factory captures the figures, angles and counts by value and the manager as a pointer,
    // so it does not refer to this function's locals.
    const bool started = views.startInteraction(
        mode, [manager, animated, passing, angles, counts]() -> std::unique_ptr<QxInteractionHandler> {
            auto handler = std::make_unique<QxFFDHandler>(*manager, animated);
            // The handler gets the filtered figures in both variants, even where the frame was
            // fitted to all.
            handler->setUp(passing, angles, counts[0], counts[1], counts[2]);
            return handler;
        });
    views.redraw(false);
    return started;
}
