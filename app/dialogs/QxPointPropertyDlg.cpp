/*
 * Edits position and render radius of the selected points on working copies, which the bound
 * controls change while the dialog is open. The caller's values are written only in checkOnOk,
 * after the radius has passed its check, so a refused OK leaves them as they were.
 */
#include "app/dialogs/QxPointPropertyDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "view/QxDialogMessage.h"

#include <QGroupBox>
#include <QVBoxLayout>

QxPointPropertyDlg::QxPointPropertyDlg(QxPointAttributeValues& values,
                                       QxMaterialByColor* materials, QxDocumentServices* document,
                                       QxMaterialChooser* chooser, QWidget* parent)
    : QxFigurePropertyDlg(QStringLiteral("点の属性"), materials, document, chooser, parent),
      values_(values), position_{values.x, values.y, values.z}, radius_(values.radius),
      mixed_(values.mixed) {
    QVBoxLayout* layout =
        beginLayout(values.materialColor, values.material, values.mixed.material);
    // The ids, the flags and position_ share one index (0 = x, 1 = y, 2 = z). The flags point at
    // the members of mixed_, so the fields are bound to what checkOnOk later reads.
    static const int ids[3] = {1020, 1022, 1024};
    bool* flags[3] = {&mixed_.x, &mixed_.y, &mixed_.z};
    layout->addWidget(makeAxisGroup(QStringLiteral("位置"), 1670, [&](QWidget* box, int k) {
        Qx3DViewInputEdit* edit = bindReal(box, ids[k], position_[k], *flags[k]);
        edit->setEnabled(!values.positionLocked);
        return edit;
    }));
    layout->addLayout(makeRenderRadiusRow(radius_, mixed_.radius));

    QWidget* information = makeInformation(values.information);
    // One point has nothing to tell: the dialog is shorter without the area.
    information->setVisible(values.figureCount > 1);
    endLayout(layout, information);
}

bool QxPointPropertyDlg::checkOnOk() {
    // A radius still marked as mixed has no common value to check. Otherwise 0 passes and -0.5 is
    // refused with the message.
    if (!mixed_.radius && radius_ < 0.0f) {
        showDialogMessage(this, QStringLiteral("レンダリング時の半径は、0以上の値を指定して下さい。"));
        return false;
    }
    values_.x = position_[0];
    values_.y = position_[1];
    values_.z = position_[2];
    // The coordinates above are stored even while mixed, so whoever reads the values must look at
    // these flags before using them.
    values_.xUnchanged = mixed_.x;
    values_.yUnchanged = mixed_.y;
    values_.zUnchanged = mixed_.z;
    storeRadiusAndColour(values_, radius_, mixed_.radius);
    return true;
}
