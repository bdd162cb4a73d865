/*
 * Edits the attributes of curves on working copies and hands them back on OK. The constructor
 * copies the caller's values into members and binds each field or box to its member, with a second
 * "mixed" member beside it; both drawing boxes share one such flag. Clicks on the drawing boxes go
 * through keepOneDrawingBox, which reads the controls, corrects the members and writes them back.
 * checkOnOk then copies the members to the caller's values, and nothing else in this class writes
 * there.
 */
#include "app/dialogs/QxNurbsCurvePropertyDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

// `values` is held by reference and written on OK, so it must outlive the dialog. The bound
// members must be initialised before the bind calls, which take them together with their controls.
QxNurbsCurvePropertyDlg::QxNurbsCurvePropertyDlg(QxNurbsCurveAttributeValues& values,
                                                 QxMaterialByColor* materials,
                                                 QxDocumentServices* document,
                                                 QxMaterialChooser* chooser, QWidget* parent)
    : QxFigurePropertyDlg(QStringLiteral("曲線の属性"), materials, document, chooser, parent),
      values_(values), showCurve_(values.showCurve != 0),
      showPolygon_(values.showControlPolygon != 0), displayMixed_(values.displayMixed),
      closed_(values.closed != 0), closedMixed_(values.closedMixed),
      precision_(values.drawPrecision), precisionMixed_(values.drawPrecisionMixed),
      degree_(values.degree), degreeMixed_(values.degreeMixed), radius_(values.radius),
      radiusMixed_(values.radiusMixed) {
    greyMixedBoxes = true;
    QVBoxLayout* layout = beginLayout(values.colour, values.material, values.materialMixed);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(bindCheck(this, 1465, QStringLiteral("曲線"), showCurve_, displayMixed_,
                               [this] { keepOneDrawingBox(false); }));
    boxes->addWidget(bindCheck(this, 1456, QStringLiteral("制御多角形"), showPolygon_,
                               displayMixed_, [this] { keepOneDrawingBox(true); }));
    boxes->addWidget(bindCheck(this, 1422, QStringLiteral("閉じた曲線"), closed_, closedMixed_));
    layout->addLayout(boxes);

    auto* grid = new QGridLayout;
    Qx3DViewInputEdit* precision = bindInteger(this, 1464, precision_, precisionMixed_);
    Qx3DViewInputEdit* degree = bindInteger(this, 1429, degree_, degreeMixed_);
    degree->setEnabled(!values.posedJoint);
    grid->addWidget(new QLabel(QStringLiteral("描画の細かさ："), this), 0, 0);
    grid->addWidget(precision, 0, 1);
    grid->addWidget(makeSpin(1461,
                             [this, precision](int delta) {
                                 // Steps stay within 1 ... 30: a step up from 30 leaves 30, a step
                                 // down from 1 leaves 1.
                                 stepField(precision, precision_, delta,
                                           [](int v) { return std::clamp(v, 1, 30); });
                             }),
                    0, 2);
    grid->addWidget(new QLabel(QStringLiteral("次数："), this), 1, 0);
    grid->addWidget(degree, 1, 1);
    grid->addWidget(makeSpin(1466,
                             [this, degree](int delta) {
                                 // Stepping the degree has a lower bound only; a step down from 1
                                 // leaves 1.
                                 stepField(degree, degree_, delta,
                                           [](int v) { return std::max(v, 1); });
                             }),
                    1, 2);
    grid->addWidget(new QLabel(QStringLiteral("レンダリング時の半径："), this), 2, 0);
    grid->addWidget(bindReal(this, 1669, radius_, radiusMixed_, QxInputEdit::NonNegativeReal), 2,
                    1);
    layout->addLayout(grid);
    endLayout(layout, makeInformation(values.information));
}

// The box just clicked keeps its new state and the other one gives way. If only the curve box is
// on and the user clears it, both members read false, polygonClicked is false, and so the polygon
// box is switched on. The flag only matters when both are off.
void QxNurbsCurvePropertyDlg::keepOneDrawingBox(bool polygonClicked) {
    readFields();
    if (!showCurve_ && !showPolygon_) {
        if (polygonClicked)
            showCurve_ = true;
        else
            showPolygon_ = true;
    }
    // Without this the box switched on above would change in the member but not on the screen.
    writeFields();
}

// Corrects instead of refusing: a typed degree of 0 becomes 1 and the result is always true.
bool QxNurbsCurvePropertyDlg::checkOnOk() {
    if (degree_ < 1)
        degree_ = 1;
    if (precision_ < 0)
        precision_ = 1;
    // The drawing and closed flags are bools here but numbers in the values, hence the 1 and 0.
    values_.showCurve = showCurve_ ? 1 : 0;
    values_.showControlPolygon = showPolygon_ ? 1 : 0;
    values_.displayMixed = displayMixed_;
    values_.closed = closed_ ? 1 : 0;
    values_.closedMixed = closedMixed_;
    values_.drawPrecision = precision_;
    values_.drawPrecisionMixed = precisionMixed_;
    values_.degree = degree_;
    values_.degreeMixed = degreeMixed_;
    values_.radius = radius_;
    values_.radiusMixed = radiusMixed_;
    // The material, its colour and the mixed flag are not members of this class; the base dialog
    // keeps them.
    values_.material = material;
    values_.colour = color;
    values_.materialMixed = colorMixed;
    return true;
}
