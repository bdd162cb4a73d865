#include "app/dialogs/QxPolylinePropertyDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QxPolylinePropertyDlg::QxPolylinePropertyDlg(QxPolylineAttributeValues& values,
                                             QxMaterialByColor* materials,
                                             QxDocumentServices* document,
                                             QxMaterialChooser* chooser, QWidget* parent)
    : QxFigurePropertyDlg(QStringLiteral("ポリラインの属性"), materials, document, chooser,
                          parent),
      values_(values), drawVertices_(values.drawVertices == 1),
      drawVerticesMixed_(values.drawVerticesUnchanged), radius_(values.radius),
      radiusMixed_(values.radiusUnchanged) {
    color = values.color;
    material = values.material;
    colorMixed = values.materialUnchanged;

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(makeColourRow());
    layout->addWidget(bindCheck(this, 1765, QStringLiteral("頂点を描画"), drawVertices_,
                                drawVerticesMixed_));
    auto* radiusRow = new QHBoxLayout;
    radiusRow->addWidget(new QLabel(QStringLiteral("レンダリング時の半径："), this));
    radiusRow->addWidget(bindReal(this, 1669, radius_, radiusMixed_, QxInputEdit::NonNegativeReal));
    layout->addLayout(radiusRow);
    layout->addWidget(makeInformation(values.information));
    layout->addLayout(makeButtons());
    layout->setSizeConstraint(QLayout::SetFixedSize);
    writeFields();
}

bool QxPolylinePropertyDlg::checkOnOk() {
    values_.drawVertices = drawVertices_ ? 1 : 0;
    values_.drawVerticesUnchanged = drawVerticesMixed_;
    values_.radius = radius_;
    values_.radiusUnchanged = radiusMixed_;
    values_.material = material;
    values_.color = color;
    values_.materialUnchanged = colorMixed;
    return true;
}
