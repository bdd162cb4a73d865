#include "app/dialogs/QxAddPointInteractiveDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "interaction/QxAddPointForm.h"

#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

QxAddPointInteractiveDlg::QxAddPointInteractiveDlg(QxAddPointForm& form, QWidget* owner)
    : QxPlacingDialog(form, 157, QStringLiteral("点の追加"), owner), form_(form) {
    auto* grid = new QGridLayout;
    const QString axes[3] = {QStringLiteral("Ｘ："), QStringLiteral("Ｙ："), QStringLiteral("Ｚ：")};
    const int ids[3] = {QxAddPointForm::xField, QxAddPointForm::yField, QxAddPointForm::zField};
    grid->setContentsMargins(0, 0, 0, 0);
    auto* holder = new QWidget(fullPart());
    holder->setLayout(grid);
    for (int c = 0; c < 3; ++c)
        position_[std::size_t(c)] = addNumberField(grid, c, axes[c], ids[c], false, 1670 + c);
    radius_ = addNumberField(grid, 3, QStringLiteral("レンダリング時の半径："),
                             QxAddPointForm::renderRadiusField, true);
    fullLayout()->addWidget(holder);
    QPushButton* add = makeButton(QStringLiteral("追加"), QxAddPointForm::addButton);
    fullLayout()->addWidget(add);
    connect(add, &QPushButton::clicked, this, [this] {
        if (!isDetached())
            form_.addTypedPoint();
    });
    addEndButtons(QStringLiteral("閉じる"), QString());
}

void QxAddPointInteractiveDlg::loadControls() {
    writePoint(position_, form_.position);
    writeNumber(radius_, form_.renderRadius);
}

bool QxAddPointInteractiveDlg::readControls() {
    if (!readPoint(position_, form_.position))
        return false;
    form_.renderRadius = readRadius(radius_);
    return true;
}
