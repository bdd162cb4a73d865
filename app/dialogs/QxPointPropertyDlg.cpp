#include "app/dialogs/QxPointPropertyDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "view/QxDialogMessage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

QxPointPropertyDlg::QxPointPropertyDlg(QxPointAttributeValues& values,
                                       QxMaterialByColor* materials, QxDocumentServices* document,
                                       QxMaterialChooser* chooser, QWidget* parent)
    : QxFigurePropertyDlg(QStringLiteral("点の属性"), materials, document, chooser, parent),
      values_(values), position_{values.x, values.y, values.z}, radius_(values.radius),
      mixed_(values.mixed) {
    color = values.materialColor;
    material = values.material;
    colorMixed = values.mixed.material;

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(makeColourRow());

    auto* box = new QGroupBox(QStringLiteral("位置"), this);
    auto* grid = new QGridLayout(box);
    static const char16_t* const labels[3] = {u"Ｘ：", u"Ｙ：", u"Ｚ："};
    static const int ids[3] = {1020, 1022, 1024};
    bool* flags[3] = {&mixed_.x, &mixed_.y, &mixed_.z};
    for (int k = 0; k < 3; ++k) {
        auto* label = new QLabel(QString::fromUtf16(labels[k]), box);
        label->setObjectName(QString::number(1670 + k));
        Qx3DViewInputEdit* edit = bindReal(box, ids[k], position_[k], *flags[k]);
        edit->setEnabled(!values.positionLocked);
        grid->addWidget(label, k, 0);
        grid->addWidget(edit, k, 1);
    }
    layout->addWidget(box);

    auto* radiusRow = new QHBoxLayout;
    radiusRow->addWidget(new QLabel(QStringLiteral("レンダリング時の半径："), this));
    radiusRow->addWidget(bindReal(this, 1669, radius_, mixed_.radius, QxInputEdit::NonNegativeReal));
    layout->addLayout(radiusRow);

    QWidget* information = makeInformation(values.information);
    // One point has nothing to tell: the dialog is shorter without the area.
    information->setVisible(values.figureCount > 1);
    layout->addWidget(information);
    layout->addLayout(makeButtons());
    layout->setSizeConstraint(QLayout::SetFixedSize);
    colorAxisLabels(this);
    writeFields();
}

bool QxPointPropertyDlg::checkOnOk() {
    if (!mixed_.radius && radius_ < 0.0f) {
        showDialogMessage(this, QStringLiteral("レンダリング時の半径は、0以上の値を指定して下さい。"));
        return false;
    }
    values_.x = position_[0];
    values_.y = position_[1];
    values_.z = position_[2];
    values_.xUnchanged = mixed_.x;
    values_.yUnchanged = mixed_.y;
    values_.zUnchanged = mixed_.z;
    values_.radius = radius_;
    values_.radiusUnchanged = mixed_.radius;
    values_.material = material;
    values_.materialColor = color;
    values_.materialUnchanged = colorMixed;
    return true;
}
