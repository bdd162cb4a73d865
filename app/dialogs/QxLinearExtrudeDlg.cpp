/*
 * Keeps a modeless extrusion window and its form in step. Typing or clicking a cap runs
 * takeFields, which copies the controls into the form, and showFormValues goes the other way. Both
 * do nothing without a form, so the window can stand without one. The vector, caps, angle and
 * scale sit in a lower part that folds away.
 */
#include "app/dialogs/QxLinearExtrudeDlg.h"

#include "app/dialogs/QxAxisLabelColours.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

QxLinearExtrudeDlg::QxLinearExtrudeDlg(QxLinearExtrudeForm& form, QWidget* parent)
    : QxSweepOptionDlg(QStringLiteral("直線押し出し"), form, parent),
      vector_(this, QStringLiteral("押し出す長さ"), QxLinearExtrudeForm::vectorIds,
              QxLinearExtrudeForm::vectorLabelId),
      top_(this, QxLinearExtrudeForm::topRows()) {
    lower_ = new QWidget(this);
    layOutFoldingWindow(top_.layout(), QxLinearExtrudeForm::expandId, lower_);

    QPushButton* fromCursor =
        makeButton(QStringLiteral("三次元カーソル"), QxLinearExtrudeForm::fromCursorId, lower_);
    topCap_ = new QCheckBox(QStringLiteral("上面"), lower_);
    topCap_->setObjectName(QString::number(QxLinearExtrudeForm::topCapId));
    bottomCap_ = new QCheckBox(QStringLiteral("下面"), lower_);
    bottomCap_->setObjectName(QString::number(QxLinearExtrudeForm::bottomCapId));
    // These rows need lower_ as their parent, which exists only from the constructor body on,
    // hence the optional member.
    lowerRows_.emplace(lower_, QxLinearExtrudeForm::lowerRows());
    // The group was made on the window itself, ahead of the top rows, to come first in the tab
    // order. It moves here so that it folds with the lower part.
    vector_.group->setParent(lower_);

    auto* caps = new QHBoxLayout;
    caps->addWidget(topCap_);
    caps->addWidget(bottomCap_);
    auto* lowerLayout = new QVBoxLayout(lower_);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(vector_.group);
    lowerLayout->addWidget(fromCursor);
    lowerLayout->addLayout(caps);
    lowerLayout->addLayout(lowerRows_->layout());

    takeWhileTyped({top_.field(QxLinearExtrudeForm::divisionsId),
                    lowerRows_->field(QxLinearExtrudeForm::angleId),
                    lowerRows_->field(QxLinearExtrudeForm::scaleId), vector_.edits[0],
                    vector_.edits[1], vector_.edits[2]});
    // clicked is not sent by setChecked, so showFormValues does not write back into the form
    // through these checks.
    for (QCheckBox* check : {topCap_, bottomCap_})
        connect(check, &QCheckBox::clicked, this, [this] { takeFields(); });
    connect(top_.check(QxLinearExtrudeForm::dragModeId), &QCheckBox::clicked, this,
            [this](bool on) {
                if (form_ == nullptr)
                    return;
                // The typed values go in first, so setDragMode works on a current form. takeFields
                // leaves the drag mode out, which makes this the place where the check reaches the
                // form.
                takeFields();
                form_->setDragMode(on);
            });
    pressWithFields(fromCursor, &QxLinearExtrudeForm::pressFromCursor);

    colorAxisLabels(this);
    // Runs last because it uses both row layouts and the cap checks.
    showFormValues();
}

// Returns false, with nothing read, when there is no form.
bool QxLinearExtrudeDlg::takeFields() {
    if (form_ == nullptr)
        return false;
    // The clamped count goes to the form while the field keeps its text, so a half-typed number is
    // not replaced under the cursor.
    form_->divisions =
        QxLinearExtrudeForm::clampedDivisions(top_.readCount(QxLinearExtrudeForm::divisionsId));
    form_->vector = vector_.floatValues();
    form_->topCap = topCap_->isChecked();
    form_->bottomCap = bottomCap_->isChecked();
    form_->angle = lowerRows_->readReal(QxLinearExtrudeForm::angleId);
    form_->scale = lowerRows_->readReal(QxLinearExtrudeForm::scaleId);
    return true;
}

void QxLinearExtrudeDlg::showFormValues() {
    if (form_ == nullptr)
        return;
    top_.showCount(QxLinearExtrudeForm::divisionsId, form_->divisions);
    top_.check(QxLinearExtrudeForm::dragModeId)->setChecked(form_->dragMode);
    vector_.show(form_->vector);
    topCap_->setChecked(form_->topCap);
    bottomCap_->setChecked(form_->bottomCap);
    // Disabled caps still show their ticks, and takeFields still reads them.
    topCap_->setEnabled(!form_->capsDisabled);
    bottomCap_->setEnabled(!form_->capsDisabled);
    lowerRows_->showReal(QxLinearExtrudeForm::angleId, form_->angle);
    lowerRows_->showReal(QxLinearExtrudeForm::scaleId, form_->scale);
}

// The caller owns the returned window, and destroying the pointer closes it.
std::unique_ptr<QxOptionWindow> openLinearExtrudeDlg(QxLinearExtrudeForm& form, QWidget* parent) {
    return showAtFormPlace<QxLinearExtrudeDlg>(form, parent);
}
