/*
 * Lays out the circle dialog, with radius and segment count beside the centre and the angles below
 * it.
 */
#include "app/dialogs/QxAddCircleDlg.h"

#include "commands/QxAddCircleForm.h"

#include <QGridLayout>
#include <QGroupBox>

QxAddCircleDlg::QxAddCircleDlg(QxAddCircleForm& form, QxMaterialChooser* chooser, QWidget* parent)
    : QxAddFigureDlg(form, chooser, parent) {
    using F = QxAddCircleForm;
    auto* body = new QGridLayout;
    body->addWidget(centreGroup(QStringLiteral("中心")), 0, 0);
    body->addLayout(
        fieldGrid({{QStringLiteral("半径："), F::radius}, {QStringLiteral("分割数："), F::segments}}), 0, 1);
    // No size group uses the labels from 1673 here, so the angles take them.
    body->addWidget(angleGroup(1673), 1, 0);
    setBody(body);
}
