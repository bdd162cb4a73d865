/*
 * Gives modeless tool windows their buttons, their layouts and a handle through which an operation
 * controls them. Controls carry their id as object name, and focusField finds them by it.
 * showOptionDialog shows a window and wraps it in a QxOptionDialogHandle, which forwards calls
 * while the window exists. When the handle is destroyed, it detaches the window from its form and
 * disposes of it.
 */
#include "app/dialogs/QxOptionDialogBase.h"

#include "app/dialogs/QxMakeFigureDlgParts.h"

#include "app/controls/QxIconToggleButton.h"
#include "document/QxViewManagerServices.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

QxOptionDialogBase::QxOptionDialogBase(const QString& title, QWidget* parent)
    : QDialog(parent, Qt::Tool) {
    setWindowTitle(title);
    setModal(false);
}

void QxOptionDialogBase::pressOk() {
    accept();
}

// With an unknown id nothing happens; the window isn't activated either.
void QxOptionDialogBase::focusField(int controlId) {
    if (auto* field = findChild<QWidget*>(QString::number(controlId))) {
        activateWindow();
        field->setFocus(Qt::OtherFocusReason);
    }
}

QPushButton* QxOptionDialogBase::makeButton(const QString& text, int controlId, QWidget* parent) {
    auto* button = new QPushButton(text, parent != nullptr ? parent : this);
    button->setObjectName(QString::number(controlId));
    // Push buttons in a QDialog are auto-default otherwise, and Enter in a field could then press
    // one of them.
    button->setAutoDefault(false);
    return button;
}

QPushButton* QxOptionDialogBase::makeOkButton(const QString& text) {
    QPushButton* ok = makeButton(text, 1);
    // A click takes the same way as pressOk called through the handle.
    connect(ok, &QPushButton::clicked, this, [this] { pressOk(); });
    return ok;
}

QPushButton* QxOptionDialogBase::makeCancelButton(const QString& text) {
    QPushButton* cancel = makeButton(text, 2);
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    return cancel;
}

// Installs the window's top layout, as both layOutBesideApplyZeroClose forms do. A widget holds
// only one layout, so a window may use just one of these.
void QxOptionDialogBase::addOkCancel(QLayout* content) {
    auto* top = new QHBoxLayout(this);
    top->addLayout(content, 1);
    top->addLayout(makeOkCancelColumn(this));
}

QxOptionDialogBase::ApplyZeroButtons
QxOptionDialogBase::layOutBesideApplyZeroClose(QWidget* content, int applyId, int closeId) {
    auto* top = new QHBoxLayout(this);
    top->addWidget(content, 1);
    return applyZeroCloseColumn(top, applyId, closeId);
}

QxOptionDialogBase::ApplyZeroButtons
QxOptionDialogBase::layOutBesideApplyZeroClose(QLayout* content, int applyId, int closeId) {
    auto* top = new QHBoxLayout(this);
    top->addLayout(content, 1);
    return applyZeroCloseColumn(top, applyId, closeId);
}

// Only the close button is connected here, to reject. The caller has to connect the two returned
// buttons.
QxOptionDialogBase::ApplyZeroButtons
QxOptionDialogBase::applyZeroCloseColumn(QHBoxLayout* top, int applyId, int closeId) {
    const ApplyZeroButtons buttons{makeButton(QStringLiteral("適用"), applyId),
                                   makeButton(QStringLiteral("0"), 1621)};
    QPushButton* close = makeButton(QStringLiteral("閉じる"), closeId);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* column = new QVBoxLayout;
    column->addWidget(buttons.apply);
    column->addWidget(buttons.zero);
    column->addWidget(close);
    column->addStretch(1);
    top->addLayout(column);
    top->setSizeConstraint(QLayout::SetFixedSize);
    return buttons;
}

void QxOptionDialogBase::collapseLowerParts(bool collapsed, QxIconToggleButton* toggle,
                                            std::initializer_list<QWidget*> lowerParts) {
    toggle->setState(collapsed);
    for (QWidget* part : lowerParts) {
        part->setVisible(!collapsed);
    }
    // Comes last, so that the new size is worked out from the parts still visible.
    adjustSize();
}

QPoint optionWindowOrigin(QxViewManagerServices& views) {
    // Both are filled by reference in the call below.
    int x = 0;
    int y = 0;
    views.optionWindowOrigin(x, y);
    return {x, y};
}

// The order matters: detach makes the window let go of its form before anything else happens to
// it. deleteLater leaves the deletion to the event loop, so the handle may be dropped even from
// inside one of the window's own button handlers.
QxOptionDialogHandle::~QxOptionDialogHandle() {
    if (dialog_) {
        dialog_->detach();
        dialog_->hide();
        dialog_->deleteLater();
    }
}

void QxOptionDialogHandle::pressOk() {
    if (dialog_) {
        dialog_->pressOk();
    }
}

void QxOptionDialogHandle::showFormValues() {
    if (dialog_) {
        dialog_->showFormValues();
    }
}

void QxOptionDialogHandle::focusField(int controlId) {
    if (dialog_) {
        dialog_->focusField(controlId);
    }
}

// Returns at once, as the window isn't modal. The caller must keep the handle: dropping it hides
// the window and deletes it.
std::unique_ptr<QxOptionWindow> showOptionDialog(QxOptionDialogBase* dialog, const QPoint& at) {
    dialog->move(at);
    dialog->show();
    return std::make_unique<QxOptionDialogHandle>(dialog);
}
