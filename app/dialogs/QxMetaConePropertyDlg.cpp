/*
 * Builds the cone's attribute dialog from the shared rounded body, bound to the form's visible
 * radius, height and rounding.
 */
#include "app/dialogs/QxMetaConePropertyDlg.h"

template <>
QxMetaConePropertyDlg::QxMetaKindRowsDlg(QxMetaConePropertyForm& form, QxDocumentServices& document,
                                         QxMaterialChooser* chooser, QWidget* parent)
    : QxMetaKindPropertyDlg(form, document, chooser, QStringLiteral("円錐メタボールの属性"),
                            parent) {
    // The closing null stands where the cylinder passes its row of cap boxes.
    buildRoundedBody(form.visibleRadius, form.visibleRadiusVaries, form.visibleHeight,
                     form.visibleHeightVaries, form.roundingRadius, form.roundingRadiusVaries,
                     nullptr);
    finishLayout();
}
