/*
 * Supplies the widgets and the window frame from which the measurement dialogs are assembled. The
 * frame sends the close box, the close button and pressOk through QxMeasureToolDialog::reject,
 * which hands the decision to closeRequested. The copy notice is a single function shared by the
 * whole process: setClipboardNotice swaps it, and the copy button looks it up after each
 * successful copy.
 */
#include "app/dialogs/QxMeasureDialogParts.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "interaction/QxMeasurementText.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// Created on first use, so it does not depend on the initialisation order of other statics. It
// starts empty, which selects the message box in makeClipboardButton.
QxClipboardNotice& clipboardNotice() {
    static QxClipboardNotice notice;
    return notice;
}

} // namespace

Qx3DViewInputEdit* makeMeasureField(QWidget* parent, int id) {
    auto* edit = new Qx3DViewInputEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->valueKind = QxInputEdit::Real;
    edit->setReadOnly(true);
    return edit;
}

QString measureNumberText(double value) {
    return QString::fromStdU16String(formatGeneralNumber(value, 9));
}

QLabel* makeMeasureLabel(const QString& text, QWidget* parent, int id) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (id != 0) {
        label->setObjectName(QString::number(id));
    }
    return label;
}

// Returns the previous notice so that the caller can put it back later.
QxClipboardNotice setClipboardNotice(QxClipboardNotice notice) {
    return std::exchange(clipboardNotice(), std::move(notice));
}

QPushButton* makeClipboardButton(QWidget* parent, std::function<std::u16string()> text) {
    auto* button = new QPushButton(QStringLiteral("クリップボードに\nコピー"), parent);
    button->setObjectName(QStringLiteral("1444"));
    // text is called at each click, so the copy reflects the values of that moment, and whatever
    // it captures must live as long as the button. A failed copy ends without a notice.
    QObject::connect(button, &QPushButton::clicked, parent, [parent, text = std::move(text)] {
        if (!copyTextToClipboard(text())) {
            return;
        }
        const QString message = QString::fromUtf16(clipboardCopiedMessage);
        if (clipboardNotice()) {
            clipboardNotice()(parent, message);
            return;
        }
        QMessageBox box(QMessageBox::Information, parent->windowTitle(), message,
                        QMessageBox::Ok | QMessageBox::Cancel, parent);
        // The answer is ignored: OK and Cancel both just dismiss the notice.
        box.exec();
    });
    return button;
}

QxMeasureToolDialog::QxMeasureToolDialog(const QString& title, QWidget* parent)
    : QxOptionDialogBase(title, parent) {}

// QDialog::reject is not called, so the window stays open until closeRequested acts. After detach
// the function is empty and the request has no effect. The call may end the window's life, so
// nothing may use the dialog after it.
void QxMeasureToolDialog::reject() {
    if (closeRequested) {
        closeRequested();
    }
}

void QxMeasureToolDialog::closeEvent(QCloseEvent* event) {
    // An accepted close event would let Qt hide the window at once; ignoring it leaves the closing
    // to closeRequested.
    event->ignore();
    reject();
}

QPushButton* QxMeasureToolDialog::makeCloseButton() {
    auto* button = new QPushButton(QStringLiteral("閉じる"), this);
    button->setObjectName(QStringLiteral("2"));
    connect(button, &QPushButton::clicked, this, &QxMeasureToolDialog::reject);
    return button;
}

// Installs the dialog's top-level layout, so it may be called only once and only on a dialog that
// has no layout yet.
void QxMeasureToolDialog::layOutBesideButtons(QWidget* compact, QWidget* full,
                                              std::function<std::u16string()> clipboardText) {
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(makeClipboardButton(this, std::move(clipboardText)));
    buttons->addWidget(makeCloseButton());
    buttons->addStretch(1);
    auto* parts = new QVBoxLayout;
    parts->addWidget(compact);
    parts->addWidget(full);
    auto* top = new QHBoxLayout(this);
    top->addLayout(parts, 1);
    top->addLayout(buttons);
}

// An anchor whose corner is at global (100, 200) gives (105, 205) with the offset and (100, 200)
// without it.
QPoint anchorCorner(const QWidget& anchor, bool offset) {
    const QPoint corner = anchor.mapToGlobal(QPoint(0, 0));
    return offset ? corner + QPoint(5, 5) : corner;
}
