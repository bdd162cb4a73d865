#include "app/dialogs/QxAddBoxDlg.h"

#include "commands/QxAddBoxForm.h"

#include <QGridLayout>
#include <QGroupBox>

QxAddBoxDlg::QxAddBoxDlg(QxAddBoxForm& form, QxMaterialChooser* chooser, QWidget* parent)
    : QxAddFigureDlg(form, chooser, parent) {
    using F = QxAddBoxForm;
    auto* body = new QGridLayout;
    body->addWidget(centreGroup(QStringLiteral("中心")), 0, 0);
    body->addWidget(axisGroup(QStringLiteral("大きさ"), {F::sizeX, F::sizeY, F::sizeZ}, 1673), 0, 1);
    body->addWidget(angleGroup(1676), 1, 0);
    body->addWidget(axisGroup(QStringLiteral("分割数"), {F::divisionsX, F::divisionsY, F::divisionsZ}, 1679),
                    1, 1);
    setBody(body);
}
