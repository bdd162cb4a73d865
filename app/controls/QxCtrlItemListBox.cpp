#include "app/controls/QxCtrlItemListBox.h"

#include <QScrollBar>
#include <QWheelEvent>

QxCtrlItemListBox::QxCtrlItemListBox(QWidget* parent) : QListWidget(parent) {
    // One line of scrolling is one item, as in a list box.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setUniformItemSizes(false);
}

void QxCtrlItemListBox::addItem(QWidget* control) {
    items_.emplace_back(control);
    auto* item = new QListWidgetItem(QString(), this);
    if (control == nullptr) {
        return;
    }
    // The item's row is as tall as the control it hosts.
    item->setSizeHint(QSize(control->width(), control->sizeHint().height()));
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<QObject*>(control)));
    // Children of the viewport are clipped to the visible rows.
    control->setParent(viewport());
}

void QxCtrlItemListBox::repositionItems(bool forward) {
    executeDelayedItemsLayout();
    for (const QPointer<QWidget>& control : items_) {
        if (control) {
            control->hide();
        }
    }
    const int n = int(items_.size());
    for (int k = 0; k < n; ++k) {
        const int row = forward ? k : n - 1 - k;
        QWidget* control = items_[std::size_t(row)];
        QListWidgetItem* listItem = item(row);
        if (control == nullptr || listItem == nullptr) {
            continue;
        }
        control->setGeometry(visualItemRect(listItem));
        control->show();
    }
}

void QxCtrlItemListBox::scrollContentsBy(int dx, int dy) {
    QListWidget::scrollContentsBy(dx, dy);
    if (dy != 0) {
        // dy < 0: the contents moved up, the position increased.
        repositionItems(dy < 0);
    }
}

void QxCtrlItemListBox::wheelEvent(QWheelEvent* event) {
    QListWidget::wheelEvent(event);
    repositionItems(event->angleDelta().y() > 0);
}

void QxCtrlItemListBox::resizeEvent(QResizeEvent* event) {
    QListWidget::resizeEvent(event);
    repositionItems(true);
}
