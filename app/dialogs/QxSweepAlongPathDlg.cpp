#include "app/dialogs/QxSweepAlongPathDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxStandardMessages.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

bool takeSweepReal(const Qx3DViewInputEdit& field, float& out) {
    bool ok = false;
    const double value = field.text().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return false;
    out = static_cast<float>(value);
    return true;
}

} // namespace

QxSweepAlongPathDlg::QxSweepAlongPathDlg(QxSweepAlongPathForm& form, QWidget* parent)
    : QxOptionDialogBase(QStringLiteral("経路に沿った押し出し"), parent), form_(&form) {
    setObjectName(QString::number(QxSweepAlongPathForm::dialogId));
    auto* prompt = new QLabel(
        QStringLiteral("経路となる線分、ポリライン、曲線、円弧図形を\n選んでください。"), this);
    alignCentre_ = new QCheckBox(QStringLiteral("中心を合わせる"), this);
    alignCentre_->setObjectName(QString::number(QxSweepAlongPathForm::alignCentreId));
    endFaces_ = new QCheckBox(QStringLiteral("両端に面を作成"), this);
    endFaces_->setObjectName(QString::number(QxSweepAlongPathForm::endFacesId));
    twist_ = makeRealField(this, QxSweepAlongPathForm::twistId, QxInputEdit::Real);
    scale_ = makeRealField(this, QxSweepAlongPathForm::scaleId, QxInputEdit::Real);

    auto* grid = new QGridLayout;
    grid->addWidget(alignCentre_, 0, 0, 1, 3);
    grid->addWidget(endFaces_, 1, 0, 1, 3);
    grid->addWidget(makeFieldLabel(this, QStringLiteral("回転：")), 2, 0);
    grid->addWidget(twist_, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("度"), this), 2, 2);
    grid->addWidget(makeFieldLabel(this, QStringLiteral("拡大：")), 3, 0);
    grid->addWidget(scale_, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("倍"), this), 3, 2);

    ok_ = makeOkButton();
    ok_->setDefault(true);
    auto* cancel = makeCancelButton();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(alignCentre_, &QCheckBox::clicked, this,
            [this](bool on) { if (form_ != nullptr) form_->values.alignCentre = on; });
    connect(endFaces_, &QCheckBox::clicked, this,
            [this](bool on) { if (form_ != nullptr) form_->values.endFaces = on; });
    showFormValues();
}

bool QxSweepAlongPathDlg::readFields() {
    if (form_ == nullptr)
        return false;
    float twist = 0.0f;
    float scale = 1.0f;
    if (!takeSweepReal(*twist_, twist) || !takeSweepReal(*scale_, scale))
        return false;
    form_->values.alignCentre = alignCentre_->isChecked();
    form_->values.endFaces = endFaces_->isChecked();
    form_->values.twistDegrees = twist;
    form_->values.scale = scale;
    return true;
}

void QxSweepAlongPathDlg::showFormValues() {
    if (form_ == nullptr)
        return;
    alignCentre_->setChecked(form_->values.alignCentre);
    endFaces_->setChecked(form_->values.endFaces);
    endFaces_->setEnabled(form_->endFacesEnabled);
    showRealField(*twist_, form_->values.twistDegrees);
    showRealField(*scale_, form_->values.scale);
    ok_->setEnabled(form_->okEnabled);
}

void QxSweepAlongPathDlg::accept() {
    if (form_ == nullptr)
        return;
    if (!readFields()) {
        showDialogMessage(this, numberMessage());
        return;
    }
    std::u16string message;
    // A sweep ends the operation, which detaches this window.
    QxSweepAlongPathForm* form = form_;
    if (!form->pressOk(message))
        showDialogMessage(this, QString::fromStdU16String(message));
}

void QxSweepAlongPathDlg::reject() {
    if (form_ != nullptr)
        form_->pressCancel();
}

std::unique_ptr<QxOptionWindow> openSweepAlongPathDlg(QxSweepAlongPathForm& form, QWidget* parent) {
    return showOptionDialog(new QxSweepAlongPathDlg(form, parent),
                            QPoint(form.windowPlace.x, form.windowPlace.y));
}
