/*
 * Lays out the box dialog: the shared centre, size and angle groups take three cells, and the
 * division counts fill the free one at row 1, column 1.
 */
#include "app/dialogs/QxAddBoxDlg.h"

#include "commands/QxAddBoxForm.h"

#include <QGridLayout>
#include <QGroupBox>

QxAddBoxDlg::QxAddBoxDlg(QxAddBoxForm& form, QxMaterialChooser* chooser, QWidget* parent)
    : QxAddFigureDlg(form, chooser, parent) {
    using F = QxAddBoxForm;
    QGridLayout* body = sizedPlacementBody();
    body->addWidget(axisGroup(QStringLiteral("分割数"), {F::divisionsX, F::divisionsY, F::divisionsZ}, 1679),
                    1, 1);
    setBody(body);
}
