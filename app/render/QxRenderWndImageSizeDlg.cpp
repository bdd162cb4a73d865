/*
 * Edits the width and height of the rendered image in a dialog that works on its own copy of the
 * form. showControls copies the form to the widgets and readControls copies the widgets back, so
 * the form holds the state and the caller fetches it through values(). A click on the check box
 * and OK take the same path: read the fields, measure the editing area, let the form apply its
 * rule, show the result.
 */
#include "app/render/QxRenderWndImageSizeDlg.h"

#include "app/controls/QxStandardMessages.h"
#include "view/QxDialogMessage.h"
#include "app/render/QxRenderWndSetupControls.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <utility>

QxRenderWndImageSizeDlg::QxRenderWndImageSizeDlg(const QxRenderImageSizeForm& values,
                                                 QWidget* area, QWidget* parent)
    : QDialog(parent), form(values), editingArea(area) {
    setWindowTitle(QStringLiteral("画像の大きさ"));
    setObjectName(QStringLiteral("181"));
    keepAspect = makeSetupCheck(this, 1124, QStringLiteral("編集画面の縦横比に合わせる"));
    heightEdit = makeSetupEdit(this, 1121, QxInputEdit::NonNegativeInteger);
    widthEdit = makeSetupEdit(this, 1119, QxInputEdit::NonNegativeInteger);
    // The fields refuse a side outside the range the form takes, naming it.
    for (Qx3DViewInputEdit* side : {heightEdit, widthEdit}) {
        // The limits are the form's own constants, the same ones readControls names in its
        // message, so field and form cannot drift apart.
        side->hasMinimum = side->hasMaximum = true;
        side->intMinimum = QxRenderImageSizeForm::minimumSide;
        side->intMaximum = QxRenderImageSizeForm::maximumSide;
    }
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("2"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("幅："), this), 0, 0);
    layout->addWidget(widthEdit, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("高さ："), this), 1, 0);
    layout->addWidget(heightEdit, 1, 1);
    layout->addWidget(keepAspect, 2, 0, 1, 2);
    layout->addWidget(buttons, 3, 0, 1, 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &QxRenderWndImageSizeDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(keepAspect, &QCheckBox::clicked, this, &QxRenderWndImageSizeDlg::onKeepAspect);
    showControls();
}

void QxRenderWndImageSizeDlg::areaSize(int& width, int& height) const {
    // The QPointer turns null if the area is destroyed while the dialog is open; the form then
    // gets 0 by 0 instead of a read through a dangling pointer.
    width = editingArea != nullptr ? editingArea->width() : 0;
    height = editingArea != nullptr ? editingArea->height() : 0;
}

void QxRenderWndImageSizeDlg::showControls() {
    showSetupCheck(keepAspect, form.keepAspect);
    showSetupInteger(heightEdit, form.height);
    showSetupInteger(widthEdit, form.width);
    heightEdit->setEnabled(form.heightEditEnabled());
}

bool QxRenderWndImageSizeDlg::readControls() {
    form.keepAspect = setupCheckState(keepAspect);
    // Height is stored before width is read. If the width is refused, form.height already has the
    // new value while form.width keeps the old one.
    for (auto [edit, side] : {std::pair{heightEdit, &form.height}, std::pair{widthEdit, &form.width}}) {
        double value = 0.0;
        if (!readSetupNumber(edit, value))
            return false;
        // The range test runs on a 64-bit value before the narrowing to int: 3000000000 does not
        // fit an int but is still compared correctly and refused.
        if (!QxRenderImageSizeForm::isSideInRange(static_cast<long long>(value))) {
            showDialogMessage(this, rangeMessage(QxRenderImageSizeForm::minimumSide,
                                                 QxRenderImageSizeForm::maximumSide));
            edit->setFocus();
            edit->selectAll();
            return false;
        }
        *side = static_cast<int>(value);
    }
    return true;
}

void QxRenderWndImageSizeDlg::onKeepAspect() {
    // A refused value shows its message; the handler goes on.
    readControls();
    int width = 0, height = 0;
    areaSize(width, height);
    if (!form.applyKeepAspect(width, height))
        return;
    showControls();
}

void QxRenderWndImageSizeDlg::accept() {
    if (!readControls())
        return;
    int width = 0, height = 0;
    areaSize(width, height);
    // QDialog::accept is what closes the dialog, so both early returns leave it open with the
    // typed entries in place.
    if (!form.accept(width, height))
        return;
    showControls();
    QDialog::accept();
}
