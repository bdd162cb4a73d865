/*
 * Positions are worked out in global coordinates, so a control nested in a group widget is
 * measured against the dialog just like a direct child. addControl stores each control's edge
 * offsets once; layout adds them to the dialog's current rectangle and converts the result back to
 * the parent's coordinates. Controls are remembered by object name, not by pointer, and looked up
 * again on each pass.
 */
#include "app/controls/QxCtrlLayout.h"

namespace {

// The widget's rectangle in global coordinates.
QRect globalRect(const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// Exclusive right and bottom edges, so that width = right − left.
int rightEdge(const QRect& r) {
    return r.x() + r.width();
}

int bottomEdge(const QRect& r) {
    return r.y() + r.height();
}

} // namespace

QxCtrlLayout::QxCtrlLayout(QWidget* dialog) : dialog_(dialog) {}

QWidget* QxCtrlLayout::findControl(const QString& id) const {
    // dialog_ is a QPointer and reads null once the dialog is destroyed. A null name would make
    // findChild match a child of any name.
    if (!dialog_ || id.isEmpty()) {
        return nullptr;
    }
    return dialog_->findChild<QWidget*>(id);
}

// Dereferences dialog_ unchecked, so callers must have ruled out null first: layout tests it
// directly, addControl through a successful findControl.
QRect QxCtrlLayout::dialogRect() const {
    return globalRect(dialog_);
}

void QxCtrlLayout::addControl(const QString& id, bool anchorLeft, bool anchorTop,
                              bool anchorRight, bool anchorBottom) {
    const QWidget* control = findControl(id);
    if (control == nullptr) {
        return;
    }
    const QRect d = dialogRect();
    const QRect c = globalRect(control);
    // In a dialog 400 wide, a control spanning 290 to 390 gets leftOffset 290 and rightOffset 390
    // - 400 = -10. Adding an id twice keeps both entries, applied in order.
    entries_.push_back(Entry{id, anchorLeft, anchorTop, anchorRight, anchorBottom,
                             c.x() - d.x(), c.y() - d.y(), rightEdge(c) - rightEdge(d),
                             bottomEdge(c) - bottomEdge(d), c.width(), c.height()});
}

void QxCtrlLayout::addControl(int id, bool anchorLeft, bool anchorTop, bool anchorRight,
                              bool anchorBottom) {
    addControl(QString::number(id), anchorLeft, anchorTop, anchorRight, anchorBottom);
}

void QxCtrlLayout::layout() {
    if (!dialog_) {
        return;
    }
    // Only this copy is raised to the minimum; the dialog keeps its real size, so right- or
    // bottom-anchored controls may end up beyond its edge.
    QRect d = dialogRect();
    if (hasMinimumWidth && d.width() < minimumWidth) {
        d.setWidth(minimumWidth);
    }
    if (hasMinimumHeight && d.height() < minimumHeight) {
        d.setHeight(minimumHeight);
    }
    for (const Entry& e : entries_) {
        QWidget* control = findControl(e.id);
        if (control == nullptr) {
            continue;
        }
        const QRect c = globalRect(control);
        int left = c.x();
        int right = rightEdge(c);
        // If that dialog grows to 500, both anchors give 290 to 490 (stretched to 200), the right
        // anchor alone 390 to 490.
        if (e.anchorLeft && e.anchorRight) {
            left = d.x() + e.leftOffset;
            right = rightEdge(d) + e.rightOffset;
        } else if (e.anchorLeft) {
            left = d.x() + e.leftOffset;
            right = left + e.width;
        } else if (e.anchorRight) {
            right = rightEdge(d) + e.rightOffset;
            left = right - e.width;
        }
        int top = c.y();
        int bottom = bottomEdge(c);
        if (e.anchorTop && e.anchorBottom) {
            top = d.y() + e.topOffset;
            bottom = bottomEdge(d) + e.bottomOffset;
        } else if (e.anchorTop) {
            top = d.y() + e.topOffset;
            bottom = top + e.height;
        } else if (e.anchorBottom) {
            bottom = bottomEdge(d) + e.bottomOffset;
            top = bottom - e.height;
        }
        const QRect target(left, top, right - left, bottom - top);
        if (target == c) {
            continue;
        }
        // Controls may sit inside a group or frame widget: place them in
        // their parent's coordinates.
        QWidget* parent = control->parentWidget();
        const QPoint topLeft = parent ? parent->mapFromGlobal(target.topLeft()) : target.topLeft();
        control->setGeometry(QRect(topLeft, target.size()));
        control->update();
    }
}
