/*
 * Connects the shrink and twist option windows with mouse dragging and the vertex deformation.
 * Setting up collects the target figures and builds a frame along the given direction from their
 * positions. Afterwards amounts arrive either from the window through setAmounts() or from drag
 * steps, and both paths store the values and reapply the deformation. The subclasses supply the
 * vertex formula and the scaling of mouse movement.
 */
#include "operations/QxDirectionDeformHandler.h"

#include "document/QxViewManagerServices.h"
#include "geometry/QxTransforms.h"
#include "interaction/QxInteractionView.h"

#include <cmath>

// The form is a member of the subclass and not yet constructed here, so only the reference may be
// bound. Its callbacks are set later by connectForm().
QxDirectionDeformHandler::QxDirectionDeformHandler(QxViewManagerServices& views, bool animated,
                                                   const std::u16string& name,
                                                   QxDirectionDeformForm& form)
    : QxDragDeformHandler(views, animated, name), form_(form) {
    setIdentityMatrix(frame_.frame.toFrame);
    setIdentityMatrix(frame_.frame.fromFrame);
}

void QxDirectionDeformHandler::connectForm() {
    form_.setAmounts = [this](double range, double amount) { setAmounts(range, amount); };
    QxViewManagerServices* views = &views_;
    // Captures the view manager instead of the handler, because the reset may destroy the handler.
    form_.endOperation = [views] { views->resetToDefaultInteraction(); };
}

// The form, a member of the subclass, is gone by now.
QxDirectionDeformHandler::~QxDirectionDeformHandler() = default;

void QxDirectionDeformHandler::setUp(const std::vector<QxModelFigure*>& figures,
                                     const Qx3DPoint& direction) {
    // The targets must be collected first, as the frame is computed from their positions.
    collectTargets(figures);
    frame_ = makeDirectionFrame(collectedPositions(), direction);
}

void QxDirectionDeformHandler::setAmounts(double range, double amount) {
    // The start values move along with the current ones, so a later drag continues from what the
    // window applied.
    amountStart_ = amount_ = amount;
    rangeStart_ = range_ = range;
    reapplyFromWindow();
}

void QxDirectionDeformHandler::readWindowAtPress() {
    // While a drag runs the window is not read, so pressing the other button cannot replace the
    // dragged values with the controls' contents.
    if (!dragging() && readsWindowAtPress() && form_.readFields)
        form_.readFields();
}

void QxDirectionDeformHandler::startDrag(const QxMousePoint& point, QxInteractionView& view) {
    readWindowAtPress();
    QxDragDeformHandler::startDrag(point, view);
}

void QxDirectionDeformHandler::onRButtonDown(QxMousePoint& point, QxInteractionView& view) {
    readWindowAtPress();
    QxDragDeformHandler::onRButtonDown(point, view);
}

void QxDirectionDeformHandler::amountDragStep(const QxDragStep& step, QxInteractionView& view) {
    const double scale = deformDragScale(view);
    // amountChange() divides by the scale, so a scale near zero skips the step and keeps the last
    // amount.
    if (std::fabs(scale) < 5e-05)
        return;
    // The change is added to the start amount, not to the current one, so successive steps do not
    // pile up.
    amount_ = amountStart_ + amountChange(step.dx(), step.dy(), scale);
    form_.setDraggedAmount(amount_);
    showWindowValues();
    reapplyInLock();
}

void QxDirectionDeformHandler::setDraggedRange(double range) {
    range_ = range;
    form_.range = static_cast<float>(range);
}

// Fixes the result of the finished drag as the start of the next one: a move drag sets the amount,
// a secondary drag the range.
void QxDirectionDeformHandler::dragEnded(DragKind kind) {
    if (kind == DragKind::move)
        amountStart_ = form_.amount;
    else if (kind == DragKind::secondary)
        rangeStart_ = form_.range;
}

// ---- Shrink/stretch ----------------------------------------------------------------

QxShrinkHandler::QxShrinkHandler(QxViewManagerServices& views, bool animated)
    : QxDirectionDeformHandler(views, animated, u"縮める/伸ばす", shrinkForm_) {
    // Runs in the constructor body, when shrinkForm_ exists, and before the window opens, so the
    // window's first action already finds its callbacks.
    connectForm();
    openWindow(shrinkForm_);
}

QxShrinkHandler::~QxShrinkHandler() {
    // Called here and not in the base destructor, because the form and this class's deformVertex()
    // are still available at this point.
    finishOperation();
}

void QxShrinkHandler::deformVertex(Qx3DPoint& point) const {
    point = shrinkVertex(point, frame_.frame, frame_.extent, amount_, range_, shrinkForm_.profile);
}

void QxShrinkHandler::getHelpText(std::u16string& text) {
    text = u"左ドラッグ：図形を縮めたり伸ばしたりします。　右ドラッグ：変形するを指定します。";
}

double QxShrinkHandler::amountChange(int dx, int dy, double scale) const {
    // With dx -10, dy 5 and scale 600 the amount grows by 15 / 600 * 4 = 0.1.
    return static_cast<double>(-dx + dy) / scale * 4.0;
}

// ---- Twist ---------------------------------------------------------------------------

QxTwistHandler::QxTwistHandler(QxViewManagerServices& views, bool animated)
    : QxDirectionDeformHandler(views, animated, u"ねじる", twistForm_) {
    connectForm();
    openWindow(twistForm_);
}

QxTwistHandler::~QxTwistHandler() {
    finishOperation();
}

void QxTwistHandler::deformVertex(Qx3DPoint& point) const {
    // The profile is read from the form for each vertex, so a new profile takes effect with the
    // next reapplication.
    point = twistVertex(point, frame_.frame, frame_.extent, amount_, range_, twistForm_.profile);
}

void QxTwistHandler::getHelpText(std::u16string& text) {
    text = u"左ドラッグ：図形をねじります。　右ドラッグ：ねじれる範囲を指定します。";
}

double QxTwistHandler::amountChange(int dx, int dy, double scale) const {
    // The sign is opposite to the shrink's: dx 50, dy 0 and scale 600 add 30 degrees, and a
    // movement as long as the scale adds a full turn.
    return static_cast<double>(dx - dy) / scale * 360.0;
}
