/*
 * Carries out the steps the option forms share: passing values to and from the window, and ending
 * an arranging tool either with a committed move or with nothing changed.
 */
#include "operations/QxControlPointToolForm.h"

#include "document/QxViewManagerServices.h"
#include "interaction/QxOptionWindow.h"
#include "operations/QxMoveControlPointsHandler.h"

QxControlPointToolForm::QxControlPointToolForm(QxMoveControlPointsHandler& handler,
                                               bool animatedOperation, bool shown)
    : animated(animatedOperation), visible(shown), handler_(handler) {}

// Without a reader there is nothing to refuse, so this counts as success.
bool QxControlPointToolForm::readFields() { return !fieldReader || fieldReader(); }

void QxControlPointToolForm::writeFields() {
    if (window != nullptr)
        window->showFormValues();
}

void QxArrangeToolForm::arrangeSelection(const std::function<Qx3DPoint(int)>& offsetOf) {
    handler_.beginPendingMove();
    {
        // The inner block ends the lock before the redraw that follows.
        QxDrawingLock lock(&handler_.views());
        handler_.moveSelection(offsetOf, nullptr);
        handler_.commitPendingMove();
        handler_.views().deleteTemporaryDrawers();
    }
    handler_.views().redraw(true);
    // Picking starts again from the first point at the next use.
    pointInput = 0;
    handler_.setMode(QxMoveControlPointsHandler::moveMode);
}

void QxArrangeToolForm::leave() {
    {
        QxDrawingLock lock(&handler_.views());
        handler_.views().deleteTemporaryDrawers();
    }
    handler_.views().redraw(true);
    pointInput = 0;
    handler_.setMode(QxMoveControlPointsHandler::moveMode);
}
