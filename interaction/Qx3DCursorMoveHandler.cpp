/*
 * Turns left drags into a new centre, direction or size for the 3D cursor and hands them to the
 * settings form, which writes them to the view manager and shows them. A press stores the cursor's
 * state, and moves apply the mouse travel since then to that state, except in free rotation, where
 * the base advances with the moves. Rotation and size are worked out in user coordinates when
 * there is a document, while the centre is passed on in world coordinates.
 */
#include "interaction/Qx3DCursorMoveHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"
#include "interaction/QxAxisManipulator.h"
#include "interaction/QxInteractionView.h"
#include "interaction/QxOptionWindow.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int openHandCursor = 154;
constexpr int closedHandCursor = 155;
// The view's free rotation: an unrestricted rotating drag accumulates.
constexpr int freeRotationMode = 14;
constexpr double degreesPerRadian = 180.0 / std::numbers::pi;

Qx3DTMatrix rotationOf(const double angles[3]) {
    Qx3DTMatrix m;
    makeRotationMatrix(m, angles[0], angles[1], angles[2]);
    return m;
}

// Angles about X, Y, Z whose rotation is m.
void anglesOf(const Qx3DTMatrix& m, double angles[3]) {
    // Column k of a rotation matrix is where axis k ends up, so columns 0 and 2 are the turned X
    // and Z axes; Y follows from these two.
    const Qx3DPoint x(m(0, 0), m(1, 0), m(2, 0));
    const Qx3DPoint z(m(0, 2), m(1, 2), m(2, 2));
    getFrameRotationAngles(x, z, angles[0], angles[1], angles[2]);
}

} // namespace

Qx3DCursorMoveHandler::Qx3DCursorMoveHandler(QxViewManagerServices& viewManager,
                                             QxInteractionView* mainView)
    : manager(viewManager), manipulator(std::make_unique<QxAxisManipulator>(mainView)) {
    if (!manager.is3DCursorVisible()) {
        manager.setDraw3DCursor(true);
        manager.redraw(true);
    }
    manager.enableCommand(showCursorCommand, false);
    manager.enableCommand(resetCursorCommand, false);
    // The form records the opening state here and keeps a bare pointer to the manipulator, so the
    // manipulator has to exist first and outlive the form.
    setupForm = std::make_unique<Qx3DCursorSetupForm>(manager, manipulator.get());
    setupForm->modeChanged = [this] {
        setManipulatorAxes();
        std::u16string help;
        getHelpText(help);
        manager.setStatusMessage(help);
    };
    window = openOptionWindow(*setupForm);
    setupForm->window = window.get();

    const CMy3DViewDoc* document = manager.document();
    const Qx3DPoint centre = setupForm->opening.centre;
    manipulator->origin = document != nullptr ? document->worldToUcs(centre) : centre;
    setManipulatorAxes();
    manager.addOverlayDrawer(manipulator.get());
    manager.redraw(true);
}

Qx3DCursorMoveHandler::~Qx3DCursorMoveHandler() {
    manager.enableCommand(showCursorCommand, true);
    manager.enableCommand(resetCursorCommand, true);
    // An operation that ends in mid-drag has to clear the frame set at the press itself.
    if (dragging) {
        manager.clearRotationFrame();
    }
    // The opening state lives in the form, so it is written back before the form is destroyed.
    if (!setupForm->keepChanges) {
        setupForm->restoreOpening();
    }
    // The window goes before the form it shows; the form remembers its mode.
    window.reset();
    setupForm.reset();
    // The view manager was given a bare pointer to the manipulator, so its drawers are cleared
    // before the manipulator is destroyed.
    manager.clearOverlayDrawers();
    manipulator.reset();
    manager.redraw(true);
}

// Moving and rotating use the fixed user axes. Scaling uses the cursor's axes as they are at the
// call, so this has to run again when the mode changes.
void Qx3DCursorMoveHandler::setManipulatorAxes() {
    if (setupForm->mode != Qx3DCursorSetupForm::scaleMode) {
        manipulator->axes[0] = Qx3DPoint(1, 0, 0);
        manipulator->axes[1] = Qx3DPoint(0, 1, 0);
        manipulator->axes[2] = Qx3DPoint(0, 0, 1);
        return;
    }
    // The cursor's own axes in user coordinates.
    const Qx3DCursorState cursor = Qx3DCursorState::read(manager);
    const Qx3DTMatrix r = cursor.rotation();
    const CMy3DViewDoc* document = manager.document();
    for (int k = 0; k < 3; ++k) {
        const Qx3DPoint axis(r(0, k), r(1, k), r(2, k));
        manipulator->axes[k] =
            document != nullptr ? document->worldToUcsVector(axis) : axis;
    }
}

void Qx3DCursorMoveHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    press = point;
    previous = point;
    // Set before the view updates its mouse cursor, since getCursor picks the closed hand by this
    // flag.
    dragging = true;
    view.updateViewCursor();
    view.captureMouse();
    const Qx3DCursorState cursor = Qx3DCursorState::read(manager);
    pressCentre = cursor.centre;
    Qx3DPoint angles(cursor.angles[0], cursor.angles[1], cursor.angles[2]);
    if (const CMy3DViewDoc* document = manager.document()) {
        // The turns of a drag are combined in user coordinates, so the base is converted once here
        // and not at each move.
        angles = document->worldToUcsAngles(angles);
    }
    baseAngles[0] = angles.x;
    baseAngles[1] = angles.y;
    baseAngles[2] = angles.z;
    for (int k = 0; k < 3; ++k) {
        // A cube drag changes one common size, so X stands for all three.
        pressSizes[k] = setupForm->cube ? cursor.sizes[0] : cursor.sizes[k];
    }
    manager.setRotationFrameFromCursor();
}

// A release without a drag is ignored, so no capture is given up that this operation did not take.
// Clearing the rotation frame is left to onCaptureLost.
void Qx3DCursorMoveHandler::onLButtonUp(QxMousePoint& /*point*/, QxInteractionView& view) {
    if (!dragging) {
        return;
    }
    dragging = false;
    view.releaseMouseCapture();
}

void Qx3DCursorMoveHandler::onCaptureLost(QxInteractionView& view) {
    manager.clearRotationFrame();
    dragging = false;
    if (view.hasMouseCapture()) {
        view.releaseMouseCapture();
    }
}

void Qx3DCursorMoveHandler::onRButtonDown(QxMousePoint& /*point*/, QxInteractionView& /*view*/) {
    switch (setupForm->mode) {
    case Qx3DCursorSetupForm::moveMode: setupForm->resetCentre(); break;
    case Qx3DCursorSetupForm::rotateMode: setupForm->resetAngles(); break;
    default: setupForm->resetSizes(); break;
    }
}

void Qx3DCursorMoveHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    const int part = manipulator->highlightedPart;
    // The highlight is updated only between drags, so a drag keeps the restriction of the part it
    // started on even when the mouse passes over another.
    if (!dragging) {
        if (manipulator->highlightPartAt(point, view))
            manager.drawOverlaysNow();
        return;
    }
    const CMy3DViewDoc* document = manager.document();
    // The world movement since the press under the part's restriction (the
    // view's own with none).
    const auto movement = [&](int restriction) {
        // The restriction belongs to the view, so it is borrowed for one call and put back. The
        // distance is measured from the press, not from the previous move: a press at (100, 80)
        // with the mouse now at (130, 70) passes 30 and -10.
        const int saved = view.moveRestriction;
        if (restriction != QxAxisManipulator::noPart) {
            view.moveRestriction = restriction;
        }
        Qx3DPoint vector(0, 0, 0);
        view.get3DVectorByMouseMove(vector, point.x - press.x, point.y - press.y, pressCentre);
        view.moveRestriction = saved;
        return vector;
    };
    switch (setupForm->mode) {
    case Qx3DCursorSetupForm::moveMode:
        setupForm->setCentre(pressCentre + movement(part), false);
        break;
    case Qx3DCursorSetupForm::rotateMode: {
        const int saved = view.rotationRestriction;
        const int restriction = QxAxisManipulator::rotationModeOfPart(part);
        // -1 means the part sets no rotation mode, and the view's own stays in force.
        if (restriction != -1) {
            view.rotationRestriction = restriction;
        }
        const Qx3DPoint centre = Qx3DCursorState::read(manager).centre;
        const Qx3DPoint pivot = document != nullptr ? document->worldToUcs(centre) : centre;
        double turn[3] = {0.0, 0.0, 0.0};
        view.get3DRotationByMouseDrag(turn[0], turn[1], turn[2], press.x, press.y, point.x,
                                      point.y, previous.x, previous.y, pivot);
        view.rotationRestriction = saved;
        // The drag gives degrees, but the matrices take radians: 90 becomes about 1.5708.
        for (double& a : turn) {
            a /= degreesPerRadian;
        }
        double angles[3];
        // The turn stands on the left, so it acts after the base rotation and about the user axes,
        // not the cursor's own. Adding the angles would not do, because rotations about different
        // axes do not commute.
        anglesOf(rotationOf(turn) * rotationOf(baseAngles), angles);
        previous = point;
        // Tested after the view's own restriction is back. In free rotation the result becomes the
        // base of the next move; otherwise the base stays at the press angles and the turn is
        // applied to it anew.
        if (part == QxAxisManipulator::noPart && view.rotationRestriction == freeRotationMode) {
            for (int k = 0; k < 3; ++k) {
                baseAngles[k] = angles[k];
            }
        }
        double degrees[3];
        for (int k = 0; k < 3; ++k) {
            degrees[k] = angles[k] * degreesPerRadian;
        }
        setupForm->setAngles(degrees, false);
        break;
    }
    default: {
        const Qx3DPoint world =
            movement(setupForm->cube ? QxAxisManipulator::noPart : part);
        const Qx3DPoint v = document != nullptr ? document->worldToUcsVector(world) : world;
        if (setupForm->cube) {
            // Picks the signed component of largest magnitude. With v = (3, -5, 2) the first test
            // fails, as 5 is not below 3, and the second holds, as 2 is below 5, so -5 is taken
            // and a cube of 10 becomes 5. A tie of x and y goes to y, a tie with z for the largest
            // to z.
            double largest = v.z;
            if (std::fabs(v.y) < std::fabs(v.x) && std::fabs(v.x) > std::fabs(v.z)) {
                largest = v.x;
            } else if (std::fabs(v.z) < std::fabs(v.y)) {
                largest = v.y;
            }
            const double size = pressSizes[0] + largest;
            setupForm->setSizes(size, size, size, false);
        } else {
            // The box grows on both sides of its centre.
            setupForm->setSizes(pressSizes[0] + 2 * v.x, pressSizes[1] + 2 * v.y,
                                pressSizes[2] + 2 * v.z, false);
        }
        break;
    }
    }
}

// The modeChanged callback takes its status text from here too; a mode without a case of its own
// gets the scaling text.
void Qx3DCursorMoveHandler::getHelpText(std::u16string& text) {
    switch (setupForm->mode) {
    case Qx3DCursorSetupForm::moveMode:
        text = u"左ドラッグ：三次元カーソルを移動します。 右クリック：移動を初期化します。";
        break;
    case Qx3DCursorSetupForm::rotateMode:
        text = u"左ドラッグ：三次元カーソルを回転します。 右クリック：回転を初期化します。";
        break;
    default:
        text = u"左ドラッグ：三次元カーソルを拡大/縮小します。 右クリック：拡大/縮小を初期化します。";
        break;
    }
}

int Qx3DCursorMoveHandler::getCursor() { return dragging ? closedHandCursor : openHandCursor; }
