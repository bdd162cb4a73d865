/*
 * Runs the operation around the form: it supplies the callbacks, draws the band and the three
 * arrows, and adds the finished system to the document. A click goes to the form first, and the
 * form's advanced nextPoint then decides what is drawn. Ending the operation goes through the view
 * manager, and the destructor does the final work, adding the system only if the form was
 * accepted. The arrows are temporary drawers owned here and registered with the view manager by
 * raw pointer.
 */
#include "interaction/QxAddUcsHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxUserCoordinateSystem.h"
#include "document/QxViewManagerServices.h"
#include "document/QxViewpoint.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/Qx3DTriangle.h"
#include "interaction/Qx3DCursorState.h"
#include "interaction/QxInteractionView.h"
#include "interaction/QxOperationPieces.h"
#include "interaction/QxOperationSupport.h"
#include "interaction/QxPointMarkerDrawer.h"

#include <algorithm>

namespace {

// Packed RGB, red in the low byte.
constexpr std::uint32_t axisColours[3] = {0x0000FF, 0x00FF00, 0xFF0000};

// Half the side of the main view's visible cube.
double visibleHalfSide(QxViewManagerServices& viewManager) {
    // Without a main view a length of 1 stands in, so the proposed axes never depend on one being
    // open.
    QxInteractionView* main = mainViewOf(viewManager);
    if (!main)
        return 1.0;
    double maxX, minX, maxY, minY, maxZ, minZ;
    main->getViewBounds(maxX, minX, maxY, minY, maxZ, minZ);
    return (maxX - minX) / 2;
}

} // namespace

QxAddUcsHandler::QxAddUcsHandler(QxViewManagerServices& viewManager)
    : viewManager_(viewManager),
      form_(currentSystemOf(*viewManager.document()),
            static_cast<int>(viewManager.document()->getUserCoordinateSystems().size()),
            visibleHalfSide(viewManager)) {
    CMy3DViewDoc& document = *viewManager_.document();
    // The callbacks capture the view manager, not this handler, so they hold no pointer to an
    // object that ending the operation may destroy.
    form_.endOperation = [&viewManager] { viewManager.resetToDefaultInteraction(); };
    form_.readCursor = [&viewManager](double centre[3], double angles[3], double size[3]) {
        const Qx3DCursorState cursor = Qx3DCursorState::read(viewManager);
        const double values[3] = {cursor.centre.x, cursor.centre.y, cursor.centre.z};
        std::copy(values, values + 3, centre);
        std::copy(cursor.angles, cursor.angles + 3, angles);
        std::copy(cursor.sizes, cursor.sizes + 3, size);
    };

    // The arrows start as the current system's axes, with the same length the form was given for
    // its proposal.
    const double d = visibleHalfSide(viewManager_);
    Qx3DPoint axes[3], origin;
    document.getCurrentUcsAxes(axes[0], axes[1], axes[2], origin);
    std::vector<QxDrawer*> drawers;
    for (int i = 0; i < 3; ++i) {
        materials_[i].reset(document.getMaterialByColor(axisColours[i], false, false));
        arrows_[i] = std::make_unique<QxPointMarkerDrawer>(
            Qx3DSegment(origin, origin + axes[i] * d), 0, materials_[i].get());
        viewManager_.addTemporaryDrawer(arrows_[i].get());
        drawers.push_back(arrows_[i].get());
    }
    viewManager_.redrawMovingFigures(drawers);
    viewManager_.optionWindowOrigin(form_.windowPlace.x, form_.windowPlace.y);
    window_ = openOptionWindow(form_);
}

QxAddUcsHandler::~QxAddUcsHandler() {
    viewManager_.deleteTemporaryDrawers();
    band_.remove();
    for (int i = 0; i < 3; ++i) {
        // An arrow was built with a raw pointer to its material, so it is destroyed before the
        // material.
        arrows_[i].reset();
        materials_[i].reset();
    }
    // After a cancel, or an end without OK, the flag is still false and the document gets no new
    // system.
    if (form_.accepted)
        addSystem();
    viewManager_.redraw(false);
    window_.reset();
}

void QxAddUcsHandler::addSystem() {
    CMy3DViewDoc& document = *viewManager_.document();
    const QxUcsFromPoints result =
        QxAddUcsForm::systemFromPoints(form_.getOrigin(), form_.getXPoint(), form_.getYPoint());
    auto created = std::make_unique<QxUserCoordinateSystem>(form_.name, result.systemToWorld);
    // The reference is taken before ownership moves to the document; moving the unique_ptr leaves
    // the object at its address. It is used only after the add has succeeded.
    QxUserCoordinateSystem& system = *created;
    if (!document.addUserCoordinateSystem(std::move(created)))
        return;
    // The new system is taken to be the last entry of the list; the same index goes into its saved
    // view below.
    const int index = static_cast<int>(document.getUserCoordinateSystems().size()) - 1;
    document.selectUserCoordinateSystem(index, false);

    const Qx3DPoint& o = result.origin;
    const Qx3DPoint axes[3] = {result.x, result.y, result.z};
    // Maxima of x, y, z come first, then the minima, seeded with the tip of X and still relative
    // to the origin. Axes of length 2 along world X, Y and Z give 2,2,2 and 0,0,0; an origin at
    // (10,0,0) shifts this to 12,2,2 and 10,0,0.
    double box[6] = {axes[0].x, axes[0].y, axes[0].z, axes[0].x, axes[0].y, axes[0].z};
    for (const Qx3DPoint& a : axes) {
        const double values[3] = {a.x, a.y, a.z};
        for (int c = 0; c < 3; ++c) {
            box[c] = std::max(box[c], values[c]);
            box[c + 3] = std::min(box[c + 3], values[c]);
        }
    }
    const double originValues[3] = {o.x, o.y, o.z};
    for (int c = 0; c < 3; ++c) {
        box[c] += originValues[c];
        box[c + 3] += originValues[c];
    }
    viewManager_.fitToBox(box);

    // This follows fitToBox so that the saved view takes the camera after the fit was requested.
    if (QxInteractionView* main = mainViewOf(viewManager_)) {
        QxViewpoint viewpoint;
        viewpoint.setFromCamera(main->camera());
        system.savedView.assign(viewpoint);
        system.savedView.coordinateSystem = index;
        system.savedViewValid = true;
        main->setDrawingPlane(Qx3DTriangle(o, o + result.x, o + result.y));
    }
    document.setCoordinateSystemsChanged();
}

void QxAddUcsHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    Qx3DPoint p;
    if (!pointUnderMouse(view, point, p))
        return;
    form_.applyClickedPoint(p);
    if (window_)
        window_->showFormValues();
    // A value of 2 means the X point was just given: the band closes a triangle of X point, origin
    // and mouse. After the origin or the third point the old band goes; a move redraws it only
    // while a point is awaited.
    if (form_.nextPoint == 2) {
        const auto xPixel = screenPixel(view, form_.getXPoint());
        const auto originPixel = screenPixel(view, form_.getOrigin());
        band_.showStrip(view, {xPixel, originPixel, {point.x, point.y}, xPixel});
    } else {
        band_.remove();
    }
    if (form_.nextPoint != 0)
        return;
    // All three points are given now, so the arrows leave their former place and show the new
    // system, with Y already made perpendicular.
    const auto vectors =
        QxAddUcsForm::previewAxes(form_.getOrigin(), form_.getXPoint(), form_.getYPoint());
    const Qx3DPoint o = form_.getOrigin();
    for (int i = 0; i < 3; ++i)
        arrows_[i]->setSegment(Qx3DSegment(o, o + vectors[i]));
    viewManager_.redraw(false);
}

void QxAddUcsHandler::onLButtonDblClk(QxMousePoint&, QxInteractionView&) {
    confirmOptionDialog(window_.get());
}

void QxAddUcsHandler::onRButtonDown(QxMousePoint&, QxInteractionView&) {
    band_.remove();
    form_.stepBack();
}

void QxAddUcsHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    // At 0 either no origin has been clicked yet or all three points are set; there is nothing to
    // stretch a band from.
    if (form_.nextPoint == 0)
        return;
    const auto originPixel = screenPixel(view, form_.getOrigin());
    if (form_.nextPoint == 1) {
        band_.showLine(view, originPixel.first, originPixel.second, point.x, point.y);
        return;
    }
    const auto xPixel = screenPixel(view, form_.getXPoint());
    band_.showStrip(view, {originPixel, {point.x, point.y}, xPixel, originPixel});
}

void QxAddUcsHandler::getHelpText(std::u16string& text) {
    text = u"左クリック：新しいユーザー座標系のＸＹ平面を3点で指定します。右クリック：直前の点を解除します。";
}

int QxAddUcsHandler::getCursor() { return loadOperationCursor(); }
