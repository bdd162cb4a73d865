// The translucency state shared by all floating panes.

#include "app/QxFloatingPaneTranslucency.h"

#include "app/QxFramePaneTitleBar.h"
#include "figures/core/QxApplicationOptions.h"

#include <QDockWidget>
#include <QEvent>

#include <algorithm>

namespace {

bool composition = false;

std::vector<Qx3DViewFramePaneFrameWnd*>& frameList() {
    // The list does not own the frames: the constructor adds a frame and the destructor takes it
    // out.
    static std::vector<Qx3DViewFramePaneFrameWnd*> frames;
    return frames;
}

} // namespace

bool compositionAtStart() {
    return composition;
}

void setCompositionAtStart(bool enabled) {
    composition = enabled;
}

bool translucencyOn() {
    return getApplicationOptions().transparentWindow;
}

void setFloatingPaneTranslucency(bool on) {
    // An option that already holds the new value ends the call here, so code that wrote the option
    // directly has to call refreshFloatingPaneTranslucency.
    if (on == translucencyOn()) {
        return;
    }
    applyFloatingPaneTranslucency(on);
}

void applyFloatingPaneTranslucency(bool on) {
    getApplicationOptions().transparentWindow = on;
    refreshFloatingPaneTranslucency();
}

void refreshFloatingPaneTranslucency() {
    for (Qx3DViewFramePaneFrameWnd* frame : frameList()) {
        // Docked panes are in the list too; applyOpacity leaves them alone, while their title-bar
        // buttons are still updated.
        frame->applyOpacity();
        frame->titleBar()->updateButtons();
    }
}

void setFloatingPaneTransparency(QDockWidget* pane, bool allow) {
    Qx3DViewFramePaneFrameWnd* frame = Qx3DViewFramePaneFrameWnd::of(pane);
    // A docked pane keeps its flag, whatever allow says.
    if (frame != nullptr && pane->isFloating() && frame->allowTranslucency() != allow) {
        frame->setAllowTranslucency(allow);
    }
}

Qx3DViewFramePaneFrameWnd::Qx3DViewFramePaneFrameWnd(QDockWidget& pane)
    : QObject(&pane), pane_(pane) {
    // The static of() looks the frame up by this name, so both strings must stay equal.
    setObjectName(QStringLiteral("FramePaneFrameWnd"));
    titleBar_ = new QxFramePaneTitleBar(pane);
    pane.setTitleBarWidget(titleBar_);
    pane.installEventFilter(this);
    connect(&pane, &QDockWidget::topLevelChanged, this, [this] {
        // Docking or floating changes what counts as active: a docked pane is never active here,
        // even inside the active window.
        isActive_ = pane_.isFloating() && pane_.isActiveWindow();
        applyOpacity();
        titleBar_->updateButtons();
    });
    frameList().push_back(this);
}

Qx3DViewFramePaneFrameWnd::~Qx3DViewFramePaneFrameWnd() {
    auto& frames = frameList();
    // Without this, the next refresh would call into a destroyed frame.
    frames.erase(std::remove(frames.begin(), frames.end(), this), frames.end());
}

Qx3DViewFramePaneFrameWnd* Qx3DViewFramePaneFrameWnd::of(const QDockWidget* pane) {
    if (pane == nullptr) {
        return nullptr;
    }
    // The search stops at direct children, so a frame belonging to a dock widget nested deeper
    // inside the pane is not returned by mistake.
    return pane->findChild<Qx3DViewFramePaneFrameWnd*>(QStringLiteral("FramePaneFrameWnd"),
                                                       Qt::FindDirectChildrenOnly);
}

const std::vector<Qx3DViewFramePaneFrameWnd*>& Qx3DViewFramePaneFrameWnd::floatingFrames() {
    return frameList();
}

void Qx3DViewFramePaneFrameWnd::setAllowTranslucency(bool allow) {
    allowTranslucency_ = allow;
    applyOpacity();
}

void Qx3DViewFramePaneFrameWnd::applyOpacity() {
    if (!compositionAtStart() || !pane_.isFloating()) {
        return;
    }
    // All three conditions must hold: with the option on and translucency allowed, an inactive
    // pane gets 128/255, about 0.5, and goes back to 1.0 once it is activated.
    const bool translucent = translucencyOn() && allowTranslucency_ && !isActive_;
    pane_.setWindowOpacity(translucent ? translucentOpacity : 1.0);
}

bool Qx3DViewFramePaneFrameWnd::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &pane_) {
        switch (event->type()) {
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            isActive_ = event->type() == QEvent::WindowActivate && pane_.isFloating();
            applyOpacity();
            titleBar_->update();
            break;
        case QEvent::Show:
            // A pane that is shown while floating gets its opacity here, without waiting for a
            // change of activation.
            applyOpacity();
            break;
        default:
            break;
        }
    }
    // The events are only observed; the base class returns false, so they still reach the pane.
    return QObject::eventFilter(watched, event);
}
