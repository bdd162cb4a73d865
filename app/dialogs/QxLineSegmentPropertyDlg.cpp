/*
 * Shows the two ends and the render radius of line segments and lets the user change them along
 * with the material. The fields are bound to the dialog's own copies, with a mixed flag beside
 * each value. checkOnOk then moves the copies and flags into the caller's values.
 */
#include "app/dialogs/QxLineSegmentPropertyDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"

#include <QGroupBox>
#include <QVBoxLayout>

// values is kept as a reference and written in checkOnOk, so it must outlive the dialog.
QxLineSegmentPropertyDlg::QxLineSegmentPropertyDlg(QxLineSegmentAttributeValues& values,
                                                   QxMaterialByColor* materials,
                                                   QxDocumentServices* document,
                                                   QxMaterialChooser* chooser, QWidget* parent)
    : QxFigurePropertyDlg(QStringLiteral("線分の属性"), materials, document, chooser, parent),
      values_(values), start_{values.start[0], values.start[1], values.start[2]},
      end_{values.end[0], values.end[1], values.end[2]}, radius_(values.radius),
      mixed_(values.mixed) {
    QVBoxLayout* layout =
        beginLayout(values.materialColor, values.material, values.mixed.material);
    static const int startIds[3] = {1035, 1038, 1039};
    static const int endIds[3] = {1025, 1026, 1027};
    auto* ends = new QHBoxLayout;
    for (int end = 0; end < 2; ++end) {
        // Axis labels start at 1670 + 3 * end: 1670 for the start and 1673 for the end point. The
        // lambda holds the loop variable by reference, so it must not be kept beyond this pass.
        ends->addWidget(makeAxisGroup(
            end == 0 ? QStringLiteral("始点") : QStringLiteral("終点"), 1670 + 3 * end,
            [&](QWidget* box, int k) {
                Qx3DViewInputEdit* edit =
                    end == 0 ? bindReal(box, startIds[k], start_[k], mixed_.start[k])
                             : bindReal(box, endIds[k], end_[k], mixed_.end[k]);
                // The lock covers the six coordinates; the radius row is not disabled here.
                edit->setEnabled(!values.positionLocked);
                return edit;
            }));
    }
    layout->addLayout(ends);
    layout->addLayout(makeRenderRadiusRow(radius_, mixed_.radius));
    endLayout(layout, makeInformation(values.information));
}

bool QxLineSegmentPropertyDlg::checkOnOk() {
    // A negative radius does not refuse OK but becomes 0, so -2.5 is stored as 0.
    if (radius_ < 0.0f)
        radius_ = 0.0f;
    for (int k = 0; k < 3; ++k) {
        values_.start[k] = start_[k];
        values_.end[k] = end_[k];
        // A flag still set at this point marks its coordinate as unchanged for the caller.
        values_.startUnchanged[k] = mixed_.start[k];
        values_.endUnchanged[k] = mixed_.end[k];
    }
    storeRadiusAndColour(values_, radius_, mixed_.radius);
    return true;
}
