/*
 * Fits the 3D cursor to the selection, sets the background and sky sphere images through forms,
 * and switches to coordinate system 0. Fitting computes a box, either in the current user axes or
 * in those of a best-fitting plane, into a local Qx3DCursorState and writes it to the views only
 * once it is complete. The image commands load a form from the document and, when it is accepted,
 * store its values back before the views update.
 */
#include "commands/document/QxSceneAidCommands.h"

#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxCommandFrame.h"
#include "commands/document/QxFit3DCursorForm.h"
#include "commands/document/QxSceneImageForms.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxControlPoint.h"
#include "figures/core/QxModelFigure.h"
#include "geometry/QxPlaneFitting.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"
#include "interaction/Qx3DCursorState.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Boxes start inverted, with max at minus this value and min at plus this value, so the first
// point replaces both. Coordinates have to stay within this range for that to hold.
constexpr double fitBoxStart = 9999999999.0;

// Types whose selected control points stand for them in the fit along the
// figures; the others give the corners of their box.
bool fitsByControlPoints(int type) {
    switch (type) {
    case 0: case 1: case 2: case 3: case 4: case 5: case 9: case 12: case 13: case 15:
        return true;
    default:
        return false;
    }
}

// Applies only the 3x3 part of the matrix; a translation in it would be ignored, which suits the
// pure rotations passed here.
Qx3DPoint rotateBy(const Qx3DTMatrix& m, const Qx3DPoint& p) {
    return {m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z,
            m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z,
            m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z};
}

// Fills `points` with world coordinates whichever way a figure is represented. A figure that fits
// by control points but has none selected adds nothing.
void collectFitPoints(CMy3DViewDoc& document, const std::vector<int>& targets,
                      std::vector<Qx3DPoint>& points) {
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    const Qx3DTMatrix& worldToUcs = document.getWorldToUcsMatrix();
    for (const int index : targets) {
        QxModelFigure* figure = list[static_cast<std::size_t>(index)];
        if (fitsByControlPoints(figure->getType())) {
            std::vector<QxControlPoint*> raw;
            figure->getSelectedControlPoints(raw, false);
            // The control points come back as raw pointers this function has to delete, so they
            // are wrapped before anything else is done with them.
            std::vector<std::unique_ptr<QxControlPoint>> owned(raw.begin(), raw.end());
            for (const std::unique_ptr<QxControlPoint>& point : owned) {
                Qx3DPoint p;
                point->getPosition(p);
                points.push_back(p);
            }
            continue;
        }
        double max[3];
        double min[3];
        figure->getTransformedBoundingBox(max[0], max[1], max[2], min[0], min[1], min[2],
                                          worldToUcs);
        // Bits 0, 1 and 2 of the corner number choose max over min for x, y and z: corner 5 is
        // binary 101 and takes max x, min y, max z. The box was measured in user coordinates, so
        // each corner is converted back to world.
        for (int corner = 0; corner < 8; ++corner) {
            const Qx3DPoint p((corner & 1) ? max[0] : min[0], (corner & 2) ? max[1] : min[1],
                              (corner & 4) ? max[2] : min[2]);
            points.push_back(document.ucsToWorld(p));
        }
    }
}

// Along the figures: the box of the points in the axes of their best-fitting
// plane (x along the widest spread, z along the normal). False without points.
bool fitAlongFigures(CMy3DViewDoc& document, const std::vector<int>& targets,
                     Qx3DCursorState& cursor) {
    std::vector<Qx3DPoint> points;
    collectFitPoints(document, targets, points);
    Qx3DPoint centre;
    Qx3DPoint normal;
    Qx3DPoint second;
    Qx3DPoint third;
    double l1 = 0, l2 = 0, l3 = 0;
    if (!fitPlaneToPoints(points, centre, normal, second, third, l1, l2, l3))
        return false;
    double ax = 0, ay = 0, az = 0;
    // The fitted frame is reduced to three angles, and both matrices below are built from them.
    // The inverse brings world points into the frame, where a plain min/max box can be taken; the
    // forward rotation later brings the box centre back to world.
    getFrameRotationAngles(third, normal, ax, ay, az);
    Qx3DTMatrix inverse;
    makeInverseRotationMatrix(inverse, ax, ay, az);
    double max[3] = {-fitBoxStart, -fitBoxStart, -fitBoxStart};
    double min[3] = {fitBoxStart, fitBoxStart, fitBoxStart};
    for (const Qx3DPoint& p : points) {
        const Qx3DPoint q = rotateBy(inverse, p);
        const double c[3] = {q.x, q.y, q.z};
        for (int k = 0; k < 3; ++k) {
            max[k] = std::max(max[k], c[k]);
            min[k] = std::min(min[k], c[k]);
        }
    }
    Qx3DTMatrix rotation;
    makeRotationMatrix(rotation, ax, ay, az);
    // This is the middle of the box, not the average of the points, so that the sizes reach
    // equally far on both sides. Points at 0, 1 and 8 along an axis give centre 4 and size 8,
    // although their average is 3.
    cursor.centre = rotateBy(rotation, Qx3DPoint((max[0] + min[0]) / 2, (max[1] + min[1]) / 2,
                                                 (max[2] + min[2]) / 2));
    cursor.angles[0] = ax;
    cursor.angles[1] = ay;
    cursor.angles[2] = az;
    for (int k = 0; k < 3; ++k)
        cursor.sizes[k] = max[k] - min[k];
    return true;
}

// Along the coordinate axes: the box of the wholly selected figures in the
// current user coordinate system. False when none is wholly selected.
bool fitAlongAxes(CMy3DViewDoc& document, const std::vector<int>& targets,
                  Qx3DCursorState& cursor) {
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    const Qx3DTMatrix& worldToUcs = document.getWorldToUcsMatrix();
    double max[3] = {-fitBoxStart, -fitBoxStart, -fitBoxStart};
    double min[3] = {fitBoxStart, fitBoxStart, fitBoxStart};
    bool any = false;
    for (const int index : targets) {
        const QxModelFigure* figure = list[static_cast<std::size_t>(index)];
        // The request also lets partly selected figures through, so they are skipped here; with
        // nothing else selected, the fit fails.
        if (!figure->isSelected())
            continue;
        double fmax[3];
        double fmin[3];
        figure->getTransformedBoundingBox(fmax[0], fmax[1], fmax[2], fmin[0], fmin[1], fmin[2],
                                          worldToUcs);
        for (int k = 0; k < 3; ++k) {
            max[k] = std::max(max[k], fmax[k]);
            min[k] = std::min(min[k], fmin[k]);
        }
        any = true;
    }
    if (!any)
        return false;
    // Only the centre is converted to world. The sizes stay as measured along the user axes, and
    // the angles stored next turn the cursor to those same axes.
    cursor.centre = document.ucsToWorld(
        Qx3DPoint((max[0] + min[0]) / 2, (max[1] + min[1]) / 2, (max[2] + min[2]) / 2));
    document.getUcsAngles(cursor.angles);
    for (int k = 0; k < 3; ++k)
        cursor.sizes[k] = max[k] - min[k];
    return true;
}

} // namespace

void onFit3DCursorToFigures(CMy3DViewDoc& document) {
    QxCommandSelectionRequest request;
    // Parts are accepted along with whole figures because the fit along the figures works from
    // selected control points.
    request.anyType = true;
    request.figures = true;
    request.parts = true;
    request.caption = u"図形にフィット";
    std::vector<int> targets;
    if (!takeCommandTargets(document, request, 33170, targets))
        return;

    QxFit3DCursorForm form;
    const bool accepted = runCommandForm(form);
    // Runs before the result is checked, so the form's settings are remembered after a cancel too.
    form.remember();
    if (!accepted)
        return;

    Qx3DCursorState cursor;
    const bool fitted = form.mode == QxFit3DCursorForm::alignWithAxes
                            ? fitAlongAxes(document, targets, cursor)
                            : fitAlongFigures(document, targets, cursor);
    QxViewManagerServices* views = document.viewManager();
    // Nothing has been written to the views yet, so a failed fit leaves the cursor as it was.
    if (!fitted || views == nullptr)
        return;

    // Placement, sizes and visibility change under one lock, and the redraw follows once all of
    // them are set.
    views->lockDrawing();
    cursor.writePlacement(*views);
    cursor.writeSizes(*views);
    // Has to be tested before the cursor is switched on, since afterwards it could not tell a
    // newly shown cursor from one that was already visible.
    if (!views->is3DCursorVisible())
        document.setSceneChanged();
    views->setDraw3DCursor(true);
    views->unlockDrawing();
    views->redraw(false);
}

void onSetBackgroundImage(CMy3DViewDoc& document) {
    QxBackgroundImageForm form;
    // The form works on its own copy of the image, so cancelling leaves the document's image
    // untouched.
    if (document.backgroundImage != nullptr)
        form.image = std::make_unique<QxImageBuffer>(*document.backgroundImage);
    form.fitToScreenRatio = document.backgroundStretch;
    form.interpolate = document.backgroundInterpolation;
    if (!runCommandForm(form))
        return;
    // Moves the image out of the form; if the form holds none, the document ends up without a
    // background image.
    document.backgroundImage = std::move(form.image);
    document.backgroundStretch = form.fitToScreenRatio;
    document.backgroundInterpolation = form.interpolate;
    if (QxViewManagerServices* views = document.viewManager()) {
        views->updateBackgroundImage();
        views->redraw(false);
    }
}

void onSetSkySphereImage(CMy3DViewDoc& document) {
    QxSkySphereImageForm form;
    if (document.skySphereImage != nullptr)
        form.image = std::make_unique<QxImageBuffer>(*document.skySphereImage);
    form.shown = document.skySphereShown;
    form.interpolate = document.skySphereInterpolated;
    form.start = document.skySphereStart;
    form.count = document.skySphereCount;
    if (!runCommandForm(form))
        return;
    // All five values are stored before updateSkySphereImage runs, so the views do not update from
    // a mix of old and new settings.
    document.skySphereImage = std::move(form.image);
    document.skySphereShown = form.shown;
    document.skySphereInterpolated = form.interpolate;
    document.skySphereStart = form.start;
    document.skySphereCount = form.count;
    if (QxViewManagerServices* views = document.viewManager()) {
        views->updateSkySphereImage();
        views->redraw(false);
    }
}

void onSwitchToWorldSystem(CMy3DViewDoc& document) {
    QxViewManagerServices* views = document.viewManager();
    // The interaction is reset before the coordinate system changes under it. Without views the
    // switch still takes place.
    if (views != nullptr)
        views->resetToDefaultInteraction();
    document.selectUserCoordinateSystem(0, true);
    if (views != nullptr)
        views->redraw(false);
}

bool onUpdateSwitchToWorldSystem(const CMy3DViewDoc& document) {
    // Index 0 is the system the command selects, so the command is disabled while that one is
    // current.
    return document.getCurrentUserCoordinateSystemIndex() > 0;
}

bool onUpdateSetBackgroundImage(const CMy3DViewDoc&) {
    // Depends only on whether the form is installed, not on the document's state.
    return isCommandFormInstalled<QxBackgroundImageForm>();
}

bool onUpdateSetSkySphereImage(const CMy3DViewDoc&) {
    return isCommandFormInstalled<QxSkySphereImageForm>();
}
