#include "app/dialogs/QxLineSegmentPropertyDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxAxisLabelColours.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

QxLineSegmentPropertyDlg::QxLineSegmentPropertyDlg(QxLineSegmentAttributeValues& values,
                                                   QxMaterialByColor* materials,
                                                   QxDocumentServices* document,
                                                   QxMaterialChooser* chooser, QWidget* parent)
    : QxFigurePropertyDlg(QStringLiteral("線分の属性"), materials, document, chooser, parent),
      values_(values), start_{values.start[0], values.start[1], values.start[2]},
      end_{values.end[0], values.end[1], values.end[2]}, radius_(values.radius),
      mixed_(values.mixed) {
    color = values.materialColor;
    material = values.material;
    colorMixed = values.mixed.material;

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(makeColourRow());

    static const char16_t* const labels[3] = {u"Ｘ：", u"Ｙ：", u"Ｚ："};
    static const int startIds[3] = {1035, 1038, 1039};
    static const int endIds[3] = {1025, 1026, 1027};
    auto* ends = new QHBoxLayout;
    for (int end = 0; end < 2; ++end) {
        auto* box = new QGroupBox(end == 0 ? QStringLiteral("始点") : QStringLiteral("終点"), this);
        auto* grid = new QGridLayout(box);
        for (int k = 0; k < 3; ++k) {
            auto* label = new QLabel(QString::fromUtf16(labels[k]), box);
            label->setObjectName(QString::number(1670 + 3 * end + k));
            Qx3DViewInputEdit* edit =
                end == 0 ? bindReal(box, startIds[k], start_[k], mixed_.start[k])
                         : bindReal(box, endIds[k], end_[k], mixed_.end[k]);
            edit->setEnabled(!values.positionLocked);
            grid->addWidget(label, k, 0);
            grid->addWidget(edit, k, 1);
        }
        ends->addWidget(box);
    }
    layout->addLayout(ends);

    auto* radiusRow = new QHBoxLayout;
    radiusRow->addWidget(new QLabel(QStringLiteral("レンダリング時の半径："), this));
    radiusRow->addWidget(bindReal(this, 1669, radius_, mixed_.radius, QxInputEdit::NonNegativeReal));
    layout->addLayout(radiusRow);
    layout->addWidget(makeInformation(values.information));
    layout->addLayout(makeButtons());
    layout->setSizeConstraint(QLayout::SetFixedSize);
    colorAxisLabels(this);
    writeFields();
}

bool QxLineSegmentPropertyDlg::checkOnOk() {
    if (radius_ < 0.0f)
        radius_ = 0.0f;
    for (int k = 0; k < 3; ++k) {
        values_.start[k] = start_[k];
        values_.end[k] = end_[k];
        values_.startUnchanged[k] = mixed_.start[k];
        values_.endUnchanged[k] = mixed_.end[k];
    }
    values_.radius = radius_;
    values_.radiusUnchanged = mixed_.radius;
    values_.material = material;
    values_.materialColor = color;
    values_.materialUnchanged = colorMixed;
    return true;
}
