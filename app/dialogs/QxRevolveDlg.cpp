/*
 * Builds the revolve window and keeps its controls and the form in step in both directions. The
 * constructor makes the controls from the form's row tables, showFormValues copies the form into
 * them, and takeFields copies them back. The twelve edit boxes are handed to takeWhileTyped, the
 * end-face box calls takeFields when clicked, and the cursor button runs a form method through
 * pressWithFields. Both copying methods do nothing once form_ is null.
 */
#include "app/dialogs/QxRevolveDlg.h"

#include "app/dialogs/QxAxisLabelColours.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

QxRevolveDlg::QxRevolveDlg(QxRevolveForm& form, QWidget* parent)
    : QxSweepOptionDlg(QStringLiteral("回転押し出し"), form, parent),
      axisPoint_(this, QStringLiteral("回転軸の通る点"), QxRevolveForm::axisPointIds,
                 QxRevolveForm::axisPointLabelId),
      axisDirection_(this, QStringLiteral("回転軸方向"), QxRevolveForm::axisDirectionIds,
                     QxRevolveForm::axisDirectionLabelId),
      top_(this, QxRevolveForm::topRows()) {
    lower_ = new QWidget(this);
    layOutFoldingWindow(top_.layout(), QxRevolveForm::expandId, lower_);

    // The axis groups are members built in the initialiser list, before lower_ exists, so they
    // start as children of the dialog. Moving them under lower_ makes them show and hide together
    // with it.
    axisPoint_.group->setParent(lower_);
    axisDirection_.group->setParent(lower_);
    QPushButton* fromCursor =
        makeButton(QStringLiteral("三次元カーソル"), QxRevolveForm::fromCursorId, lower_);
    auto* moves = new QGroupBox(QStringLiteral("移動量"), lower_);
    // These rows need a parent that exists only from here on, hence the optional members filled by
    // emplace instead of the initialiser list.
    moves_.emplace(moves, QxRevolveForm::moveRows());
    moves->setLayout(moves_->layout());
    lowerRows_.emplace(lower_, QxRevolveForm::lowerRows());

    auto* lowerLayout = new QVBoxLayout(lower_);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(axisPoint_.group);
    lowerLayout->addWidget(axisDirection_.group);
    lowerLayout->addWidget(fromCursor);
    lowerLayout->addWidget(moves);
    lowerLayout->addLayout(lowerRows_->layout());

    takeWhileTyped({top_.field(QxRevolveForm::angleId), top_.field(QxRevolveForm::divisionsId),
                    moves_->field(QxRevolveForm::axialMoveId),
                    moves_->field(QxRevolveForm::radialMoveId),
                    lowerRows_->field(QxRevolveForm::twistId),
                    lowerRows_->field(QxRevolveForm::scaleId), axisPoint_.edits[0],
                    axisPoint_.edits[1], axisPoint_.edits[2], axisDirection_.edits[0],
                    axisDirection_.edits[1], axisDirection_.edits[2]});
    connect(top_.check(QxRevolveForm::endFacesId), &QCheckBox::clicked, this,
            [this] { takeFields(); });
    pressWithFields(fromCursor, &QxRevolveForm::pressFromCursor);

    colorAxisLabels(this);
    // Must stay after both emplace calls, because it dereferences moves_ and lowerRows_.
    showFormValues();
}

bool QxRevolveDlg::takeFields() {
    if (form_ == nullptr)
        return false;
    form_->angle = top_.readReal(QxRevolveForm::angleId);
    // The count is clamped on its way into the form, so a typed number outside the permitted range
    // is not stored as typed. The field itself is not rewritten here.
    form_->divisions = QxRevolveForm::clampedDivisions(top_.readCount(QxRevolveForm::divisionsId));
    form_->endFaces = top_.check(QxRevolveForm::endFacesId)->isChecked();
    form_->axisPoint = axisPoint_.floatValues();
    form_->axisDirection = axisDirection_.floatValues();
    form_->axialMove = moves_->readReal(QxRevolveForm::axialMoveId);
    form_->radialMove = moves_->readReal(QxRevolveForm::radialMoveId);
    form_->twist = lowerRows_->readReal(QxRevolveForm::twistId);
    form_->scale = lowerRows_->readReal(QxRevolveForm::scaleId);
    return true;
}

void QxRevolveDlg::showFormValues() {
    if (form_ == nullptr)
        return;
    top_.showReal(QxRevolveForm::angleId, form_->angle);
    top_.showCount(QxRevolveForm::divisionsId, form_->divisions);
    QCheckBox* endFaces = top_.check(QxRevolveForm::endFacesId);
    endFaces->setChecked(form_->endFaces);
    // A disabled box still shows the form's value, and takeFields goes on reading it, so the
    // setting survives while it is greyed.
    endFaces->setEnabled(!form_->endFacesDisabled);
    axisPoint_.show(form_->axisPoint);
    axisDirection_.show(form_->axisDirection);
    moves_->showReal(QxRevolveForm::axialMoveId, form_->axialMove);
    moves_->showReal(QxRevolveForm::radialMoveId, form_->radialMove);
    lowerRows_->showReal(QxRevolveForm::twistId, form_->twist);
    lowerRows_->showReal(QxRevolveForm::scaleId, form_->scale);
}

std::unique_ptr<QxOptionWindow> openRevolveDlg(QxRevolveForm& form, QWidget* parent) {
    return showAtFormPlace<QxRevolveDlg>(form, parent);
}
