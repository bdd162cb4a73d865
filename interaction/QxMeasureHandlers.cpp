/*
 * Runs three mouse-driven measurements on one pattern. A click is resolved to a world point by
 * pointUnderMouse; the marks are drawn from world coordinates, while the forms receive values
 * converted to the user coordinate system, and refreshWindow then brings them to the option
 * window. Length keeps its own two-click state, whereas the angle operation leaves its click
 * sequence to steps_ and acts on the QxMeasureMarks it returns. Each derived destructor calls
 * finish() itself.
 */
#include "interaction/QxMeasureHandlers.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "interaction/QxInteractionView.h"
#include "interaction/QxMeasureHandlerPieces.h"
#include "interaction/QxOperationPieces.h"
#include "interaction/QxOptionWindow.h"

namespace {

// Without a document there is no user system, and the world point passes through unchanged.
Qx3DPoint toUser(QxViewManagerServices& views, const Qx3DPoint& p) {
    const CMy3DViewDoc* document = views.document();
    return document ? document->worldToUcs(p) : p;
}

// A direction must not pick up the user system's origin, so it has a conversion separate from that
// of points.
Qx3DPoint vectorToUser(QxViewManagerServices& views, const Qx3DPoint& v) {
    const CMy3DViewDoc* document = views.document();
    return document ? document->worldToUcsVector(v) : v;
}

} // namespace

// ---- Common frame ----

int QxMeasureHandlerBase::getCursor() {
    return loadOperationCursor();
}

// Must run from the derived destructors: window_ belongs to the base and would otherwise outlive
// form_, a derived member whose values it shows.
void QxMeasureHandlerBase::finish() {
    window_.reset();
    views_.deleteTemporaryDrawers();
    views_.clearTemporaryFigures();
    views_.redraw(false);
}

void QxMeasureHandlerBase::refreshWindow() {
    if (window_) {
        window_->showFormValues();
    }
}

// ---- Position ----

QxMeasurePositionHandler::QxMeasurePositionHandler(QxViewManagerServices& views)
    : QxMeasureHandlerBase(views) {
    // Set before the window opens, so a close request finds its target from the start.
    form_.closeRequested = [this] { views_.resetToDefaultInteraction(); };
    window_ = openOptionWindow(form_);
}

QxMeasurePositionHandler::~QxMeasurePositionHandler() {
    finish();
}

void QxMeasurePositionHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    Qx3DPoint p;
    Qx3DPoint normal;
    // A click that hits nothing leaves the previous result and its mark standing.
    if (!pointUnderMouse(view, point, p, normal)) {
        return;
    }
    form_.setPoint(toUser(views_, p));
    refreshWindow();
    views_.deleteTemporaryDrawers();
    views_.clearTemporaryFigures();
    views_.addTemporaryPoint(p, measureMarkColour);
    views_.redrawTemporaryFigures();
}

void QxMeasurePositionHandler::onRButtonDown(QxMousePoint& point, QxInteractionView& view) {
    // A single point has no start to release, so the right button measures just as the left does.
    onLButtonDown(point, view);
}

void QxMeasurePositionHandler::getHelpText(std::u16string& text) {
    text = measurePositionHelp;
}

// ---- Length ----

QxMeasureLengthHandler::QxMeasureLengthHandler(QxViewManagerServices& views)
    : QxMeasureHandlerBase(views) {
    form_.closeRequested = [this] { views_.resetToDefaultInteraction(); };
    window_ = openOptionWindow(form_);
}

QxMeasureLengthHandler::~QxMeasureLengthHandler() {
    band_.remove();
    finish();
}

void QxMeasureLengthHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    // Removed even when the click then misses; if a second point is still awaited, the next mouse
    // move shows the band again.
    band_.remove();
    Qx3DPoint p;
    Qx3DPoint normal;
    if (!pointUnderMouse(view, point, p, normal)) {
        return;
    }
    QxMeasureMarks marks;
    marks.changed = true;
    marks.points.push_back(p);
    // Clicks alternate. With A, B, C: A clears the old marks and zeroes the results, B adds the
    // segment A-B and the length, C begins a new measurement.
    if (awaitingFirst_) {
        marks.clearFirst = true;
        firstWorld_ = p;
        form_.setFirstPoint(toUser(views_, p));
        awaitingFirst_ = false;
    } else {
        // Drawn from the separate world copy, because the form holds its first point in user
        // coordinates.
        marks.segments.emplace_back(firstWorld_, p);
        form_.setSecondPoint(toUser(views_, p));
        awaitingFirst_ = true;
    }
    refreshWindow();
    showMeasureMarks(views_, marks);
}

void QxMeasureLengthHandler::onRButtonDown(QxMousePoint& /*point*/, QxInteractionView& /*view*/) {
    band_.remove();
    // No start is pending, so a finished measurement keeps its marks.
    if (awaitingFirst_) {
        return;
    }
    awaitingFirst_ = true;
    views_.clearTemporaryFigures();
    views_.redraw(false);
}

void QxMeasureLengthHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    if (!awaitingFirst_) {
        band_.showFrom(firstWorld_, point, view);
    }
}

void QxMeasureLengthHandler::getHelpText(std::u16string& text) {
    text = measureLengthHelp;
}

// ---- Angle ----

QxMeasureAngleHandler::QxMeasureAngleHandler(QxViewManagerServices& views)
    : QxMeasureHandlerBase(views) {
    form_.closeRequested = [this] { views_.resetToDefaultInteraction(); };
    // The form reports a mode chosen in its window here, so that steps_ and the marks can follow
    // it.
    form_.angleModeChanged = [this](int previousMode) { changeMode(previousMode); };
    window_ = openOptionWindow(form_);
}

QxMeasureAngleHandler::~QxMeasureAngleHandler() {
    band_.remove();
    finish();
}

void QxMeasureAngleHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    band_.remove();
    Qx3DPoint p;
    Qx3DPoint normal;
    if (!pointUnderMouse(view, point, p, normal)) {
        return;
    }
    Qx3DPoint scaledNormal;
    // Only this mode needs the normal; the others hand steps_ a default vector.
    if (form_.angleMode == QxMeasureAngleForm::TwoNormals) {
        // A tenth of the mean extent of the view's visible cube.
        double bounds[6];
        view.getViewBounds(bounds[0], bounds[1], bounds[2], bounds[3], bounds[4], bounds[5]);
        // The bounds are read as pairs, upper before lower. Extents of 100, 100 and 40 give a mean
        // of 80 and so a normal 8 long; normalizing first makes that length depend on the view
        // alone.
        const double mean =
            ((bounds[0] - bounds[1]) + (bounds[2] - bounds[3]) + (bounds[4] - bounds[5])) / 3.0;
        scaledNormal = normal.normalized() * (0.1 * mean);
    }
    const QxMeasureMarks marks = steps_.click(form_.angleMode, p, scaledNormal);
    // Runs after click(), which has to take in the new point before the two vectors are read.
    if (marks.compute) {
        compute();
    }
    showMeasureMarks(views_, marks);
}

void QxMeasureAngleHandler::compute() {
    const Qx3DPoint a = steps_.firstVector();
    const Qx3DPoint b = steps_.secondVector();
    // The world vectors give the angle itself; the converted ones serve the projections, which
    // depend on how the user system's axes lie.
    form_.showAngles(a, b, vectorToUser(views_, a), vectorToUser(views_, b));
    refreshWindow();
}

void QxMeasureAngleHandler::onRButtonDown(QxMousePoint& /*point*/, QxInteractionView& /*view*/) {
    const QxMeasureMarks marks = steps_.stepBack(form_.angleMode);
    // Unlike the length operation, the band goes only when the step asks for it, since stepping
    // back may leave an earlier point to draw from.
    if (marks.removeBand) {
        band_.remove();
    }
    showMeasureMarks(views_, marks);
}

void QxMeasureAngleHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    Qx3DPoint origin;
    // False means that no point is waiting for a partner, so no band is drawn.
    if (steps_.bandOrigin(form_.angleMode, origin)) {
        band_.showFrom(origin, point, view);
    }
}

void QxMeasureAngleHandler::changeMode(int previousMode) {
    // The form already holds the new mode by now, which is why the old one has to come in as an
    // argument.
    const QxMeasureMarks marks = steps_.changeMode(previousMode, form_.angleMode);
    band_.remove();
    showMeasureMarks(views_, marks);
    // The help text depends on the mode, so it has to be shown anew.
    views_.showInteractionHelp();
}

void QxMeasureAngleHandler::getHelpText(std::u16string& text) {
    switch (form_.angleMode) {
    case QxMeasureAngleForm::TwoNormals:
        text = u"左クリック：測定する角度を2点の法線で指定します。";
        break;
    case QxMeasureAngleForm::TwoSegments:
        text = u"左クリック：測定する角度を、2点ずつで指定した2本の線分で指定します。"
               u"右クリック：前の点を解除します。";
        break;
    // Covers ThreePoints and any value outside the enumeration.
    default:
        text = u"左クリック：測定する角度を3点で指定します。右クリック：前の点を解除します。";
        break;
    }
}
