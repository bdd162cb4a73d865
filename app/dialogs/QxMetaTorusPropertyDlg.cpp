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
    outer_ = outer;
    auto* values = new QGridLayout;
    values->addWidget(rightLabel(QStringLiteral("内径：")), 0, 0);
    values->addWidget(inner, 0, 1);
    values->addWidget(rightLabel(QStringLiteral("外径：")), 1, 0);
    values->addWidget(outer, 1, 1);
    values->addWidget(rightLabel(QStringLiteral("強度：")), 2, 0);
    values->addWidget(weightEdit(), 2, 1);
    values->setRowStretch(3, 1);

    body()->addWidget(makeCentreGroup(), 0, 0);
    body()->addLayout(values, 0, 1);
    body()->addWidget(makeAngleGroup(1673), 1, 0);
    finishLayout();
}
