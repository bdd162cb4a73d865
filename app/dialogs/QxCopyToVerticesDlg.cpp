#include "app/dialogs/QxCopyToVerticesDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxStandardMessages.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

QxCopyToVerticesDlg::QxCopyToVerticesDlg(QxCopyToVerticesForm& form, QWidget* parent)
    : QxOptionDialogBase(QStringLiteral("頂点の位置に複製"), parent), form_(&form) {
    setObjectName(QString::number(QxCopyToVerticesForm::dialogId));
    auto* prompt = new QLabel(QStringLiteral("複製先の図形を\n選んで下さい。"), this);
    auto* baseRow = new QHBoxLayout;
    baseRow->addWidget(makeFieldLabel(this, QStringLiteral("基準：")));
    const QString baseTexts[3] = {QStringLiteral("下"), QStringLiteral("中心"), QStringLiteral("上")};
    for (std::size_t b = 0; b < 3; ++b) {
        bases_[b] = new QRadioButton(baseTexts[b], this);
        bases_[b]->setObjectName(QString::number(QxCopyToVerticesForm::baseIds[b]));
        baseRow->addWidget(bases_[b]);
        connect(bases_[b], &QRadioButton::clicked, this, [this, b] {
            if (form_ != nullptr)
                form_->base = static_cast<int>(b);
        });
    }
    auto* group = new QGroupBox(QStringLiteral("方向"), this);
    auto* grid = new QGridLayout(group);
    const QString axisTexts[3] = {QStringLiteral("Ｘ："), QStringLiteral("Ｙ："),
                                  QStringLiteral("Ｚ：")};
    for (int a = 0; a < 3; ++a) {
        grid->addWidget(makeFieldLabel(group, axisTexts[a], 1670 + a, a), a, 0);
        direction_[static_cast<std::size_t>(a)] = makeRealField(
            group, QxCopyToVerticesForm::directionIds[static_cast<std::size_t>(a)],
            QxInputEdit::Real);
        grid->addWidget(direction_[static_cast<std::size_t>(a)], a, 1);
    }
    QPushButton* fromCursor = makeButton(QStringLiteral("三次元カーソルのＺ軸"),
                                         QxCopyToVerticesForm::fromCursorId);
    ok_ = makeOkButton();
    ok_->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addLayout(baseRow);
    layout->addWidget(group);
    layout->addWidget(fromCursor);
    layout->addWidget(ok_);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(fromCursor, &QPushButton::clicked, this, [this] {
        if (form_ == nullptr)
            return;
        readFields();
        form_->pressFromCursor();
        showFormValues();
    });
    colorAxisLabels(this);
    showFormValues();
}

bool QxCopyToVerticesDlg::readFields() {
    if (form_ == nullptr)
        return false;
    QxFloat3 taken{};
    for (std::size_t a = 0; a < 3; ++a) {
        bool ok = false;
        const double value = direction_[a]->text().trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(value))
            return false;
        taken[a] = static_cast<float>(value);
    }
    form_->direction = taken;
    return true;
}

void QxCopyToVerticesDlg::showFormValues() {
    if (form_ == nullptr)
        return;
    for (std::size_t b = 0; b < 3; ++b)
        bases_[b]->setChecked(form_->base == static_cast<int>(b));
    for (std::size_t a = 0; a < 3; ++a)
        showRealField(*direction_[a], form_->direction[a]);
    ok_->setEnabled(form_->okEnabled);
}

void QxCopyToVerticesDlg::accept() {
    if (form_ == nullptr)
        return;
    // An invalid number does nothing.
    if (!readFields()) {
        showDialogMessage(this, numberMessage());
        return;
    }
    std::u16string message;
    // A copy ends the operation, which detaches this window.
    QxCopyToVerticesForm* form = form_;
    if (!form->pressOk(message))
        showDialogMessage(this, QString::fromStdU16String(message));
}

void QxCopyToVerticesDlg::reject() {
    if (form_ != nullptr)
        form_->pressCancel();
}

std::unique_ptr<QxOptionWindow> openCopyToVerticesDlg(QxCopyToVerticesForm& form, QWidget* parent) {
    return showOptionDialog(new QxCopyToVerticesDlg(form, parent),
                            QPoint(form.windowPlace.x, form.windowPlace.y));
}
