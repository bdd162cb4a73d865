/*
 * Copies the form's values into the controls once, in the constructor, and works on the form from
 * then on. A click on a mode radio button goes to the form first, and updateEnabling() then asks
 * the form which controls are usable. accept() carries the check box and the angle text back, and
 * the dialog closes only when the form takes the angle. The getters read the form, not the
 * controls.
 */
#include "app/dialogs/QxPartialSubdivisionDlg.h"
#include "app/dialogs/QxOkCancelButtons.h"
#include "app/controls/QxStandardMessages.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "view/QxDialogMessage.h"
#include "mesh/QxTriangleMeshPropertyForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

QxPartialSubdivisionDlg::QxPartialSubdivisionDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("三角形メッシュの部分分割"));

    surroundings_ = new QCheckBox(QStringLiteral("周りも分割"), this);
    surroundings_->setObjectName(QStringLiteral("1620"));
    plane_ = new QRadioButton(QStringLiteral("平面で分割"), this);
    plane_->setObjectName(QStringLiteral("1266"));
    curved_ = new QRadioButton(QStringLiteral("曲面を近似"), this);
    curved_->setObjectName(QStringLiteral("1268"));
    auto* modes = new QButtonGroup(this);
    modes->addButton(plane_, QxPartialSubdivisionForm::planeMode);
    modes->addButton(curved_, QxPartialSubdivisionForm::curvedMode);
    angleLabel_ = new QLabel(QStringLiteral("角度："), this);
    angleLabel_->setObjectName(QStringLiteral("1310"));
    angle_ = new Qx3DViewInputEdit(this);
    angle_->setObjectName(QStringLiteral("1309"));
    angle_->valueKind = QxInputEdit::NonNegativeReal;
    // An explicitly hidden child stays hidden when the dialog is shown. These controls still take
    // part: the angle text is parsed on every OK, so it has to be filled below even while out of
    // sight.
    for (QWidget* hidden : {static_cast<QWidget*>(plane_), static_cast<QWidget*>(curved_),
                            static_cast<QWidget*>(angleLabel_), static_cast<QWidget*>(angle_)})
        hidden->setVisible(false);

    QDialogButtonBox* buttons = makeOkCancelButtons(this);

    auto* angleRow = new QHBoxLayout;
    angleRow->addWidget(plane_);
    angleRow->addWidget(curved_);
    angleRow->addWidget(angleLabel_);
    angleRow->addWidget(angle_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(surroundings_);
    layout->addLayout(angleRow);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    surroundings_->setChecked(form_.subdivideSurroundings);
    (form_.subdivisionMode == QxPartialSubdivisionForm::curvedMode ? curved_ : plane_)
        ->setChecked(true);
    angle_->setText(QString::fromStdString(formatFormReal(form_.subdivisionAngle)));
    // clicked comes from the user and not from setChecked(), so the initial selection above never
    // reaches the form's click methods. The enabled states therefore need their own
    // updateEnabling() call at the end.
    connect(plane_, &QRadioButton::clicked, this, [this] {
        form_.clickPlaneMode();
        updateEnabling();
    });
    connect(curved_, &QRadioButton::clicked, this, [this] {
        form_.clickCurvedMode();
        updateEnabling();
    });
    updateEnabling();
}

void QxPartialSubdivisionDlg::updateEnabling() {
    surroundings_->setEnabled(form_.isSurroundingsEnabled());
    angle_->setEnabled(form_.isAngleEnabled());
    angleLabel_->setEnabled(form_.isAngleEnabled());
}

void QxPartialSubdivisionDlg::accept() {
    form_.subdivideSurroundings = surroundings_->isChecked();
    // A refused angle leaves the dialog open with the message. The check box is already stored by
    // then, which does no harm because the next OK stores it again.
    if (!form_.accept(angle_->text().toStdString())) {
        showDialogMessage(this, numberMessage());
        return;
    }
    QDialog::accept();
}
