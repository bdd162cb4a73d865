#include "app/dialogs/QxCutLineDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>

QxCutLineDlg::QxCutLineDlg(QxCutLineForm& form, int dialogId, const QString& title,
                           const QString& gridText, QWidget* parent)
    : QxOptionDialogBase(title, parent), form_(&form) {
    setObjectName(QString::number(dialogId));
    frontSideOnly_ = new QCheckBox(QStringLiteral("表側のみ切断"), this);
    frontSideOnly_->setObjectName(QString::number(QxCutLineForm::frontSideOnlyId));
    snapToGrid_ = new QCheckBox(gridText, this);
    snapToGrid_->setObjectName(QString::number(QxCutLineForm::snapToGridId));
    closeLine_ = new QCheckBox(QStringLiteral("切断線を閉じる"), this);
    closeLine_->setObjectName(QString::number(QxCutLineForm::closeLineId));
    cut_ = makeButton(QStringLiteral("切断"), QxCutLineForm::cutId);

    auto* layout = new QGridLayout(this);
    layout->addWidget(frontSideOnly_, 0, 0, 1, 2);
    layout->addWidget(snapToGrid_, 1, 0, 1, 2);
    layout->addWidget(closeLine_, 2, 0);
    layout->addWidget(cut_, 2, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    form.readFromWindow = [this] {
        if (form_ == nullptr)
            return;
        form_->options.frontSideOnly = frontSideOnly_->isChecked();
        form_->options.snapToGrid = snapToGrid_->isChecked();
        form_->options.closeLine = closeLine_->isChecked();
    };
    connect(cut_, &QPushButton::clicked, this, [this] {
        if (form_ != nullptr)
            form_->pressCut();
    });
    frontSideOnly_->setChecked(form.options.frontSideOnly);
    snapToGrid_->setChecked(form.options.snapToGrid);
    closeLine_->setChecked(form.options.closeLine);
    showFormValues();
}

void QxCutLineDlg::detach() {
    if (form_ != nullptr)
        form_->readFromWindow = nullptr;
    form_ = nullptr;
}

void QxCutLineDlg::showFormValues() {
    if (form_ != nullptr)
        cut_->setEnabled(form_->cutEnabled);
}

void QxCutLineDlg::reject() {
    if (form_ != nullptr)
        form_->pressClose();
}

std::unique_ptr<QxOptionWindow> openCutByLineDlg(QxCutByLineForm& form, QWidget* parent) {
    return showOptionDialog(new QxCutLineDlg(form, QxCutByLineForm::dialogId,
                                             QStringLiteral("図形を切断"),
                                             QStringLiteral("描画平面のグリッド"), parent),
                            QPoint(form.windowPlace.x, form.windowPlace.y));
}

std::unique_ptr<QxOptionWindow> openEdgeCutDlg(QxEdgeCutForm& form, QWidget* parent) {
    return showOptionDialog(new QxCutLineDlg(form, QxEdgeCutForm::dialogId,
                                             QStringLiteral("辺の切断"),
                                             QStringLiteral("描画平面のグリッドに合わせる"),
                                             parent),
                            QPoint(form.windowPlace.x, form.windowPlace.y));
}
