/*
 * Lets the user type the points or the vector that a picking operation needs. Each dialog holds a
 * reference to its form, so the form must outlive it. Typed text is written to the form at once,
 * showFormValues() refills the edits from the form, and OK and Cancel end in pressOk() and
 * pressCancel(). None of the accept() and reject() overrides calls its base version, so what
 * happens to the window is decided elsewhere.
 */
#include "app/dialogs/QxMovePickDialogs.h"

#include "app/dialogs/QxFormAccept.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "view/QxDialogMessage.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Every typed change writes the fields through to the form.
void readOnEdit(const QxCoordinateFields& fields, QDialog* dialog, std::function<void()> read) {
    // textEdited comes from typing and not from setText(), so filling the edits from the form does
    // not set off a read. The dialog is the context object, so the connections, and the this
    // captured in read, are dropped when it is destroyed.
    for (auto* edit : fields.edits)
        QObject::connect(edit, &QLineEdit::textEdited, dialog, [read] { read(); });
}

} // namespace

// ---- QxMoveAxisDlg ----

QxMoveAxisDlg::Captions QxMoveAxisDlg::axisCaptions() {
    return {QStringLiteral("中心軸の指定"), QStringLiteral("第１点"), QStringLiteral("第２点")};
}

QxMoveAxisDlg::Captions QxMoveAxisDlg::cursorCaptions() {
    return {QStringLiteral("2点による三次元カーソルの位置指定"), QStringLiteral("第1点"),
            QStringLiteral("第2点")};
}

QxMoveAxisDlg::QxMoveAxisDlg(QxMoveAxisForm& form, const Captions& captions, QWidget* parent)
    : QxOptionDialogBase(captions.title, parent), form_(form),
      first_(this, captions.firstGroup, QxMoveAxisForm::firstPointIds, 1670),
      second_(this, captions.secondGroup, QxMoveAxisForm::secondPointIds, 1673) {
    auto* content = new QVBoxLayout;
    content->addWidget(first_.group);
    content->addWidget(second_.group);
    addOkCancel(content);
    colorAxisLabels(this);
    showFormValues();
    readOnEdit(first_, this, [this] { readFields(); });
    readOnEdit(second_, this, [this] { readFields(); });
    // Both points share one form method; the id passed on tells it which edit is meant.
    watchFieldFocus(this, first_, [this](int id) { form_.fieldFocused(id); });
    watchFieldFocus(this, second_, [this](int id) { form_.fieldFocused(id); });
}

// Both points are read whichever edit changed, which keeps the form's pair in step with what is on
// screen.
void QxMoveAxisDlg::readFields() {
    form_.first = first_.floatValues();
    form_.second = second_.floatValues();
}

void QxMoveAxisDlg::showFormValues() {
    first_.show(form_.first);
    second_.show(form_.second);
}

void QxMoveAxisDlg::accept() {
    // One more read makes pressOk() work on what the edits hold now, whether or not the last
    // change was typed.
    readFields();
    refusalNoneOrTold(this, form_.pressOk());
}

// No final read here: the form keeps what the last typed change stored.
void QxMoveAxisDlg::reject() { form_.pressCancel(); }

// ---- QxMoveCentreDlg ----

QxMoveCentreDlg::QxMoveCentreDlg(QxMoveCentreForm& form, QWidget* parent)
    : QxOptionDialogBase(QStringLiteral("中心点の指定"), parent), form_(form),
      point_(this, QString(), QxMoveCentreForm::pointIds, 1670) {
    auto* content = new QVBoxLayout;
    content->addWidget(point_.group);
    addOkCancel(content);
    colorAxisLabels(this);
    showFormValues();
    readOnEdit(point_, this, [this] { form_.point = point_.floatValues(); });
}

void QxMoveCentreDlg::showFormValues() { point_.show(form_.point); }

void QxMoveCentreDlg::accept() {
    form_.point = point_.floatValues();
    form_.pressOk();
}

// Unlike the other two dialogs, this one stores the edits on Cancel as well, so pressCancel() runs
// with the point as last shown.
void QxMoveCentreDlg::reject() {
    form_.point = point_.floatValues();
    form_.pressCancel();
}

// ---- QxMoveDirectionDlg ----

QxMoveDirectionDlg::QxMoveDirectionDlg(QxMoveDirectionForm& form, QWidget* parent)
    : QxOptionDialogBase(QStringLiteral("マウスによる移動方向の指定"), parent), form_(form),
      vector_(this, QString(), QxMoveDirectionForm::vectorIds, 1670) {
    auto* content = new QVBoxLayout;
    content->addWidget(vector_.group);
    auto* cursorAxis = new QPushButton(QStringLiteral("三次元カーソルのＺ軸"), this);
    cursorAxis->setObjectName(QString::number(QxMoveDirectionForm::cursorAxisButtonId));
    connect(cursorAxis, &QPushButton::clicked, this, [this] {
        // The order matters: the typed vector is stored, the form then works on it, and the edits
        // are refilled last. Without the refill they would still show the old vector, and accept()
        // would write that back over the new one.
        form_.vector = vector_.floatValues();
        form_.useCursorZAxis();
        showFormValues();
    });
    content->addWidget(cursorAxis);
    addOkCancel(content);
    colorAxisLabels(this);
    showFormValues();
    readOnEdit(vector_, this, [this] { form_.vector = vector_.floatValues(); });
}

void QxMoveDirectionDlg::showFormValues() { vector_.show(form_.vector); }

void QxMoveDirectionDlg::accept() {
    // The edits win over the form here, so code that changes form_.vector has to call
    // showFormValues() before OK is pressed.
    form_.vector = vector_.floatValues();
    form_.pressOk();
}

void QxMoveDirectionDlg::reject() { form_.pressCancel(); }

// ---- Makers ----

std::unique_ptr<QxOptionWindow> openMoveAxisDlg(QxMoveAxisForm& form, QWidget* parent) {
    // The dialog is handed over as a raw pointer; the caller owns the window through the returned
    // unique_ptr and opens it at the place stored in the form.
    return showOptionDialog(new QxMoveAxisDlg(form, QxMoveAxisDlg::axisCaptions(), parent),
                            {form.windowPlace.x, form.windowPlace.y});
}

std::unique_ptr<QxOptionWindow> openMoveCentreDlg(QxMoveCentreForm& form, QWidget* parent) {
    return showAtFormPlace<QxMoveCentreDlg>(form, parent);
}

std::unique_ptr<QxOptionWindow> openMoveDirectionDlg(QxMoveDirectionForm& form, QWidget* parent) {
    return showAtFormPlace<QxMoveDirectionDlg>(form, parent);
}

std::unique_ptr<QxOptionWindow> open3DCursorTwoPointDlg(Qx3DCursorTwoPointForm& form,
                                                        QWidget* parent) {
    // The cursor form is passed as a QxMoveAxisForm&, so the dialog code is shared and any
    // difference in what OK or Cancel does has to come from the form.
    return showOptionDialog(new QxMoveAxisDlg(form, QxMoveAxisDlg::cursorCaptions(), parent),
                            {form.windowPlace.x, form.windowPlace.y});
}
