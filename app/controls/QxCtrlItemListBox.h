#pragma once

#include <QListWidget>
#include <QPointer>

#include <vector>

// A list box whose items are other controls: each hosted control lies over
// its own (empty) item and moves with it when the list scrolls; controls of
// items scrolled out of view are clipped by the list.
class QxCtrlItemListBox : public QListWidget {
    Q_OBJECT

public:
    explicit QxCtrlItemListBox(QWidget* parent = nullptr);

    using QListWidget::addItem;
    // Appends an item hosting the control, which becomes a child of the
    // list (the list does not delete it before its own destruction).
    void addItem(QWidget* control);

    // Hides every hosted control, then lays each over its item and shows
    // it, in item order when forward, in reverse order otherwise.
    void repositionItems(bool forward);

    // The hosted controls in item order (entries of deleted controls are null).
    const std::vector<QPointer<QWidget>>& items() const { return items_; }

protected:
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<QPointer<QWidget>> items_;
};
