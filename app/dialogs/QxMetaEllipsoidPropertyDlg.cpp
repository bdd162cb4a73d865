/*
 * Adds the ellipsoid's rows to the shared dialog: three radii and three roundness exponents are
 * made, bound to the form and grouped beside the centre and the angles, and finishLayout() then
 * fills every bound edit whose varies flag is clear.
 */
#include "app/dialogs/QxMetaEllipsoidPropertyDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

template <>
QxMetaEllipsoidPropertyDlg::QxMetaKindRowsDlg(QxMetaEllipsoidPropertyForm& form,
                                              QxDocumentServices& document,
                                              QxMaterialChooser* chooser, QWidget* parent)
    : QxMetaKindPropertyDlg(form, document, chooser, QStringLiteral("楕球メタボールの属性"),
                            parent) {
    static const char16_t* const labels[3] = {u"Ｘ：", u"Ｙ：", u"Ｚ："};
    static const int radiusIds[3] = {1144, 1149, 1154};
    static const int exponentIds[3] = {1156, 1157, 1159};
    Qx3DViewInputEdit* radii[3];
    Qx3DViewInputEdit* exponents[3];
    for (int axis = 0; axis < 3; ++axis) {
        radii[axis] = makeSizeEdit(this, radiusIds[axis], 1e-05);
        bind(radii[axis], form.radius[axis], &form.radiusVaries[axis]);
        // Whole numbers from 0 to 10, though the bound value is a float like the radii, since
        // bind() takes a float reference.
        exponents[axis] = makeEdit(this, exponentIds[axis], QxInputEdit::NonNegativeInteger);
        exponents[axis]->hasMaximum = true;
        exponents[axis]->intMaximum = 10;
        bind(exponents[axis], form.exponent[axis], &form.exponentVaries[axis]);
    }
    QGridLayout* values = makeValueColumn();

    body()->addWidget(makeCentreGroup(), 0, 0);
    body()->addWidget(makeAxisGroup(QStringLiteral("半径"), labels, 1673, radii), 0, 1);
    body()->addWidget(makeAngleGroup(1676), 1, 0);
    // The three groups' labels run on from 1673, so each group starts with an X label: (1679 -
    // 1670) % 3 = 0.
    body()->addWidget(makeAxisGroup(QStringLiteral("丸み係数"), labels, 1679, exponents), 1, 1);
    body()->addLayout(values, 2, 1);
    finishLayout();
}
