/*
 * Edits two angles, in degrees, of a form that belongs to a running operation. The apply button
 * and OK first read both edits into the form, whereas the other three buttons let the form set the
 * angles and then show them again. OK and Cancel hand the ending over to the form. A null form_
 * means there is no form to work on, so the handlers test it before use.
 */
#include "app/dialogs/QxEditLightDirectionDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxStandardMessages.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxDialogNumberFields.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

QxEditLightDirectionDlg::QxEditLightDirectionDlg(QxEditLightDirectionForm& form, QWidget* parent)
    : QxFormOptionDialog(QStringLiteral("編集用光源の方向"), form, parent) {
    setObjectName(QStringLiteral("166"));
    using F = QxEditLightDirectionForm;
    angleY_ = makeRealField(this, F::angleYId, QxInputEdit::Real);
    angleZ_ = makeRealField(this, F::angleZId, QxInputEdit::Real);
    auto* grid = new QGridLayout;
    grid->addWidget(makeFieldLabel(this, QStringLiteral("Y軸まわり：")), 0, 0);
    grid->addWidget(angleY_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("度"), this), 0, 2);
    grid->addWidget(makeFieldLabel(this, QStringLiteral("Z軸まわり：")), 1, 0);
    grid->addWidget(angleZ_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("度"), this), 1, 2);
    QPushButton* apply = makeButton(QStringLiteral("適用"), F::applyId);
    QPushButton* zero = makeButton(QStringLiteral("0"), F::zeroId);
    QPushButton* cursorAxis = makeButton(QStringLiteral("三次元カーソルのＺ軸"), F::cursorAxisId);
    QPushButton* viewDirection = makeButton(QStringLiteral("視線方向"), F::viewDirectionId);
    grid->addWidget(apply, 2, 0);
    grid->addWidget(zero, 2, 1);
    grid->addWidget(cursorAxis, 3, 0, 1, 3);
    grid->addWidget(viewDirection, 4, 0, 1, 3);
    // The edits are read before the press, so the form applies what is typed. If a text is no
    // number, neither the press nor the redisplay happens and the typed text stays.
    connect(apply, &QPushButton::clicked, this, [this] {
        if (form_ != nullptr && readAngles())
            pressButton([](F& f) { f.pressApply(); });
    });
    // This button and the two below do not read the edits: text typed but not applied is replaced
    // by the form's angles.
    connect(zero, &QPushButton::clicked, this, [this] { pressButton([](F& f) { f.pressZero(); }); });
    connect(cursorAxis, &QPushButton::clicked, this,
            [this] { pressButton([](F& f) { f.pressCursorAxis(); }); });
    connect(viewDirection, &QPushButton::clicked, this,
            [this] { pressButton([](F& f) { f.pressViewDirection(); }); });
    auto* content = new QVBoxLayout;
    content->addLayout(grid);
    addOkCancel(content);
    showFormValues();
}

// showFormValues tests form_ again, so a press that clears it leaves nothing to show.
template <class Press> void QxEditLightDirectionDlg::pressButton(Press press) {
    if (form_ == nullptr)
        return;
    press(*form_);
    showFormValues();
}

// Both callers have already tested form_. The values go through locals, so the form changes only
// when both texts are numbers: with "30" and "abc", angleY keeps its old value too. A failure in
// the first edit skips the second, so they are not both reported.
bool QxEditLightDirectionDlg::readAngles() {
    float y = 0.0f;
    float z = 0.0f;
    if (!readDialogRealField(this, angleY_, y) || !readDialogRealField(this, angleZ_, z))
        return false;
    form_->angleY = y;
    form_->angleZ = z;
    return true;
}

void QxEditLightDirectionDlg::showFormValues() {
    if (form_ == nullptr)
        return;
    showRealField(*angleY_, form_->angleY);
    showRealField(*angleZ_, form_->angleZ);
}

// When an edit cannot be read, pressOk is not reached and the dialog stays open for correction.
void QxEditLightDirectionDlg::accept() {
    if (form_ == nullptr || !readAngles())
        return;
    // The operation ends inside: the form is gone afterwards.
    form_->pressOk();
}

void QxEditLightDirectionDlg::reject() {
    if (form_ != nullptr)
        form_->pressCancel();
}

std::unique_ptr<QxOptionWindow> openEditLightDirectionDlg(QxEditLightDirectionForm& form,
                                                          QWidget* parent) {
    return showAtFormPlace<QxEditLightDirectionDlg>(form, parent);
}
