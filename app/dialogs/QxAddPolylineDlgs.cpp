/*
 * Builds the star, spiral and rectangle dialogs from the shared groups of QxAddFigureDlg. Only the
 * star has behaviour of its own: a button that lets the form compute the inner radius from the
 * typed values.
 */
#include "app/dialogs/QxAddPolylineDlgs.h"

#include "app/controls/QxDialogButtons.h"
#include "view/QxDialogMessage.h"
#include "commands/QxAddPolylineForms.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

QxAddStarDlg::QxAddStarDlg(QxAddStarForm& form, QxMaterialChooser* chooser, QWidget* parent)
    : QxAddFigureDlg(form, chooser, parent), star_(form) {
    using F = QxAddStarForm;
    // The centre and the angles fill the left column, while the star's own fields and button share
    // the cell to the right of the centre.
    auto* body = new QGridLayout;
    body->addWidget(centreGroup(QStringLiteral("中心")), 0, 0);
    auto* own = new QVBoxLayout;
    own->addLayout(fieldGrid({{QStringLiteral("外径："), F::outerRadius},
                              {QStringLiteral("内径："), F::innerRadius},
                              {QStringLiteral("分割数："), F::points}}));
    auto* recompute = makeSideButton(QStringLiteral("内径の\n再計算"), F::recomputeButton, this);
    connect(recompute, &QPushButton::clicked, this, &QxAddStarDlg::recomputeInnerRadius);
    own->addWidget(recompute);
    body->addLayout(own, 0, 1);
    body->addWidget(angleGroup(1673), 1, 0);
    setBody(body);
}

// Reads the fields first, so the form computes from what is typed now; if that fails nothing is
// changed.
void QxAddStarDlg::recomputeInnerRadius() {
    if (!readFields())
        return;
    std::u16string refusal;
    // There are three outcomes: success rewrites the fields with the new radius, a refusal with
    // text is shown, and a refusal without text ends silently.
    if (star_.recomputeInnerRadius(refusal))
        writeFields();
    else if (!refusal.empty())
        showDialogMessage(this, QString::fromStdU16String(refusal));
}

QxAddSpiralDlg::QxAddSpiralDlg(QxAddSpiralForm& form, QxMaterialChooser* chooser, QWidget* parent)
    : QxAddFigureDlg(form, chooser, parent) {
    using F = QxAddSpiralForm;
    auto* body = new QGridLayout;
    body->addWidget(centreGroup(QStringLiteral("底面の中心")), 0, 0);
    body->addLayout(fieldGrid({{QStringLiteral("半径："), F::radius},
                               {QStringLiteral("高さ："), F::height},
                               {QStringLiteral("螺旋の角度："), F::totalAngle},
                               {QStringLiteral("角度の刻み幅："), F::angleStep}}),
                    0, 1);
    body->addWidget(angleGroup(1673), 1, 0);
    setBody(body);
}

QxAddRectangleDlg::QxAddRectangleDlg(QxAddRectangleForm& form, QxMaterialChooser* chooser, QWidget* parent)
    : QxAddFigureDlg(form, chooser, parent) {
    using F = QxAddRectangleForm;
    // The same rectangle layout as the plane dialog, with this form's field ids.
    setBody(placementAboveRectangle(F::width, F::length, F::acrossCount, F::downCount));
}
