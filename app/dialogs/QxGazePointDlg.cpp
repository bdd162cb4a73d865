/*
 * Shows one 3D point in three edits and copies it into the form on 適用 and on OK. What the buttons
 * then do is left to the form's press methods: accept and reject here don't call their base
 * versions.
 */
#include "app/dialogs/QxGazePointDlg.h"

#include "app/dialogs/QxAxisLabelColours.h"

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

QxGazePointDlg::QxGazePointDlg(QxGazePointForm& form, QWidget* parent)
    : QxFormOptionDialog(QStringLiteral("注視点の設定"), form, parent),
      point_(this, QString(), QxGazePointForm::pointIds, 1670) {
    auto* content = new QVBoxLayout;
    content->addWidget(point_.group);
    QPushButton* apply = makeButton(QStringLiteral("適用"), QxGazePointForm::applyId);
    content->addWidget(apply);
    connect(apply, &QPushButton::clicked, this, [this] {
        if (form_ == nullptr)
            return;
        // The edits go into the form before pressApply, so that it finds the values now on screen.
        form_->point = point_.floatValues();
        form_->pressApply();
    });
    addOkCancel(content);
    colorAxisLabels(this);
    showFormValues();
}

void QxGazePointDlg::showFormValues() {
    if (form_ != nullptr)
        point_.show(form_->point);
}

void QxGazePointDlg::accept() {
    if (form_ == nullptr)
        return;
    form_->point = point_.floatValues();
    form_->pressOk();
}

void QxGazePointDlg::reject() {
    if (form_ != nullptr)
        form_->pressCancel();
}

std::unique_ptr<QxOptionWindow> openGazePointDlg(QxGazePointForm& form, QWidget* parent) {
    return showAtFormPlace<QxGazePointDlg>(form, parent);
}
