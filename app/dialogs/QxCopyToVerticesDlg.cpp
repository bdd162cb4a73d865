/*
 * Lets the user pick a base position and a direction for the copies and hands them to the form by
 * two routes. A click on a base radio writes form_->base at once, while the direction fields wait
 * until takeFields reads them. showFormValues goes the other way and also sets whether OK is
 * enabled. A null form_ turns these steps into no-ops.
 */
#include "app/dialogs/QxCopyToVerticesDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

QxCopyToVerticesDlg::QxCopyToVerticesDlg(QxCopyToVerticesForm& form, QWidget* parent)
    : QxSweepOptionDlg(QStringLiteral("頂点の位置に複製"), form, parent) {
    auto* prompt = new QLabel(QStringLiteral("複製先の図形を\n選んで下さい。"), this);
    auto* baseRow = new QHBoxLayout;
    baseRow->addWidget(makeFieldLabel(this, QStringLiteral("基準：")));
    const QString baseTexts[3] = {QStringLiteral("下"), QStringLiteral("中心"), QStringLiteral("上")};
    for (std::size_t b = 0; b < 3; ++b) {
        bases_[b] = new QRadioButton(baseTexts[b], this);
        bases_[b]->setObjectName(QString::number(QxCopyToVerticesForm::baseIds[b]));
        baseRow->addWidget(bases_[b]);
        // The loop index b is the value stored: 0 for "下", 1 for "中心", 2 for "上". It is captured
        // by value because the handler runs long after the loop has ended.
        connect(bases_[b], &QRadioButton::clicked, this, [this, b] {
            if (form_ != nullptr)
                form_->base = static_cast<int>(b);
        });
    }
    direction_.emplace(this, QStringLiteral("方向"), QxCopyToVerticesForm::directionIds, 1670);
    QPushButton* fromCursor = makeButton(QStringLiteral("三次元カーソルのＺ軸"),
                                         QxCopyToVerticesForm::fromCursorId);
    ok_ = makeOkButton();
    ok_->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addLayout(baseRow);
    layout->addWidget(direction_->group);
    layout->addWidget(fromCursor);
    layout->addWidget(ok_);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    pressWithFields(fromCursor, &QxCopyToVerticesForm::pressFromCursor);
    colorAxisLabels(this);
    showFormValues();
}

// Reads into a local first, so the form's direction changes as a whole or not at all. With "1",
// "abc", "3" the loop stops at the second field and the form keeps its old direction, including
// the old X. The base is not read here, as the radios have already stored it.
bool QxCopyToVerticesDlg::takeFields() {
    if (form_ == nullptr)
        return false;
    QxFloat3 taken{};
    for (std::size_t a = 0; a < 3; ++a) {
        if (!takeFiniteReal(*direction_->edits[a], taken[a]))
            return false;
    }
    form_->direction = taken;
    return true;
}

void QxCopyToVerticesDlg::showFormValues() {
    if (form_ == nullptr)
        return;
    // Qt ignores unchecking the checked radio of an exclusive set, so the change happens when the
    // new one is checked. Going from base 0 to base 2, the first pass has no effect and the third
    // checks "上", which clears "下". setChecked does not emit clicked, so nothing is written back
    // to the form.
    for (std::size_t b = 0; b < 3; ++b)
        bases_[b]->setChecked(form_->base == static_cast<int>(b));
    direction_->show(form_->direction);
    ok_->setEnabled(form_->okEnabled);
}

std::unique_ptr<QxOptionWindow> openCopyToVerticesDlg(QxCopyToVerticesForm& form, QWidget* parent) {
    return showAtFormPlace<QxCopyToVerticesDlg>(form, parent);
}
