/*
 * Lays out the sphere's radius, division type and two counts, then shows or hides the horizontal
 * count by the chosen type. The form decides the visibility, and the dialog applies it to the
 * label and the field together.
 */
#include "app/dialogs/QxAddSphereDlg.h"

#include "commands/solids/QxAddSphereForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

QxAddSphereDlg::QxAddSphereDlg(QxAddSphereForm& form, QxMaterialChooser* chooser, QWidget* parent)
    : QxAddFigureDlg(form, chooser, parent) {
    using F = QxAddSphereForm;
    QGridLayout* body = placementBody(QStringLiteral("中心"), AnglesPlace::beside);
    auto* values = new QGridLayout;
    values->addWidget(label(QStringLiteral("半径："), 0), 0, 0);
    values->addWidget(field(F::radius), 0, 1);
    values->addWidget(label(QStringLiteral("分割のタイプ："), 0), 1, 0);
    values->addWidget(field(F::divisionType, QStringLiteral("通常\n20面体を分割\n立方体を分割")), 1, 1);
    // The labels of the two counts have ids of their own so that they can be found after
    // construction.
    values->addWidget(label(QStringLiteral("縦の分割数："), F::verticalLabel), 2, 0);
    values->addWidget(field(F::verticalCount), 2, 1);
    values->addWidget(label(QStringLiteral("横の分割数："), F::horizontalLabel), 3, 0);
    values->addWidget(field(F::horizontalCount), 3, 1);
    body->addLayout(values, 1, 0, 1, 2);
    setBody(body);

    // The horizontal count shows for "通常" only; the base has relabelled
    // 1806 by then.
    auto showCounts = [this, &form] {
        const bool shown = form.showsHorizontalCount();
        findChild<QLabel*>(QString::number(F::horizontalLabel))->setVisible(shown);
        findChild<QWidget*>(QString::number(F::horizontalCount))->setVisible(shown);
    };
    connect(findChild<QComboBox*>(QString::number(F::divisionType)), &QComboBox::activated, this, showCounts);
    // activated fires only on a user's choice, so the opening state is set by this call.
    showCounts();
}
