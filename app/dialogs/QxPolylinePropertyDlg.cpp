/*
 * Edits vertex drawing, render radius and material of the selected polylines. The constructor
 * copies the caller's values into members and binds the controls to them; checkOnOk copies the
 * members back, each value with its own unchanged flag.
 */
#include "app/dialogs/QxPolylinePropertyDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"

#include <QCheckBox>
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
    QVBoxLayout* layout = beginLayout(values.color, values.material, values.materialUnchanged);
    layout->addWidget(bindCheck(this, 1765, QStringLiteral("頂点を描画"), drawVertices_,
                                drawVerticesMixed_));
    layout->addLayout(makeRenderRadiusRow(radius_, radiusMixed_));
    endLayout(layout, makeInformation(values.information));
}

bool QxPolylinePropertyDlg::checkOnOk() {
    // Only 1 starts the box ticked, so the stored result is 0 or 1 whatever number came in. With
    // differing polylines the flag on the next line tells that this value is not a choice.
    values_.drawVertices = drawVertices_ ? 1 : 0;
    values_.drawVerticesUnchanged = drawVerticesMixed_;
    values_.radius = radius_;
    values_.radiusUnchanged = radiusMixed_;
    // material, color and colorMixed are not members of this class: they come from the base, whose
    // row was started with the caller's values in beginLayout.
    values_.material = material;
    values_.color = color;
    values_.materialUnchanged = colorMixed;
    return true;
}
