/*
 * Adds the torus's inner and outer radii, above the weight, to the shared centre and angle groups,
 * and binds them to the form before finishLayout() shows the values.
 */
#include "app/dialogs/QxMetaTorusPropertyDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

QxMetaTorusPropertyDlg::QxMetaTorusPropertyDlg(QxMetaTorusPropertyForm& form,
                                               QxDocumentServices& document,
                                               QxMaterialChooser* chooser, QWidget* parent)
    : QxMetaKindPropertyDlg(form, document, chooser, QStringLiteral("トーラスメタボールの属性"),
                            parent) {
    Qx3DViewInputEdit* inner = makeSizeEdit(this, 1451, 0.001);
    Qx3DViewInputEdit* outer = makeSizeEdit(this, 1452, 0.001);
    bind(inner, form.inner, &form.innerVaries);
    bind(outer, form.outer, &form.outerVaries);
    // Kept for refusalFocus(): when OK is refused, the shared accept() puts the focus here and
    // selects the text.
    outer_ = outer;
    // The inner radius takes row 0, the outer row 1 and the weight row 2.
    QGridLayout* values = makeValueColumn(
        {{QStringLiteral("内径："), inner}, {QStringLiteral("外径："), outer}});

    body()->addWidget(makeCentreGroup(), 0, 0);
    body()->addLayout(values, 0, 1);
    body()->addWidget(makeAngleGroup(1673), 1, 0);
    finishLayout();
}
