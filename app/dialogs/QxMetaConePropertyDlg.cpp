#include "app/dialogs/QxMetaConePropertyDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace {

constexpr double smallestSize = 0.001;

} // namespace

QxMetaConePropertyDlg::QxMetaConePropertyDlg(QxMetaConePropertyForm& form,
                                             QxDocumentServices& document,
                                             QxMaterialChooser* chooser, QWidget* parent)
    : QxMetaKindPropertyDlg(form, document, chooser, QStringLiteral("円錐メタボールの属性"),
                            parent) {
    Qx3DViewInputEdit* radius = makeSizeEdit(this, 1143, smallestSize);
    Qx3DViewInputEdit* height = makeSizeEdit(this, 1121, smallestSize);
    Qx3DViewInputEdit* rounding = makeSizeEdit(this, 1445, smallestSize);
    bind(radius, form.visibleRadius, &form.visibleRadiusVaries);
    bind(height, form.visibleHeight, &form.visibleHeightVaries);
    bind(rounding, form.roundingRadius, &form.roundingRadiusVaries);

    QGridLayout* grid = body();
    grid->addWidget(makeCentreGroup(), 0, 0, 3, 1);
    grid->addWidget(rightLabel(QStringLiteral("半径：")), 0, 1);
    grid->addWidget(radius, 0, 2);
    grid->addWidget(rightLabel(QStringLiteral("高さ：")), 1, 1);
    grid->addWidget(height, 1, 2);
    grid->addWidget(makeAngleGroup(1673), 3, 0, 3, 1);
    grid->addWidget(rightLabel(QStringLiteral("丸みの大きさ：")), 3, 1);
    grid->addWidget(rounding, 3, 2);
    grid->addWidget(rightLabel(QStringLiteral("強度：")), 4, 1);
    grid->addWidget(weightEdit(), 4, 2);
    finishLayout();
}

bool QxMetaConePropertyDialogRunner::run(QxMetaConePropertyForm& form,
                                         QxDocumentServices& document) {
    QxMetaConePropertyDlg dialog(form, document, chooser_, parent_);
    return dialog.exec() == QDialog::Accepted;
}
