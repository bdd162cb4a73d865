/*
 * Builds the attribute window of a ball and ties its fields to the form. The shared controls come
 * from makeMetaCommonControls; the constructor adds centre, radius and weight and binds each of
 * these fields to a form value and to the flag telling that the value varies among the figures.
 * The fields are written once, after the last bind. On OK everything goes through edits_, which
 * decides whether the dialog may close.
 */
#include "app/dialogs/QxMetaBallPropertyDlg.h"

#include "app/dialogs/QxFormAccept.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "app/controls/QxNumberText.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxMetaDialogParts.h"
#include "app/dialogs/QxMetaWarpDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>


namespace {

// The id becomes the object name in decimal, so 1143 gives "1143", and the control can be looked
// up by that name. The parent owns the edit.
Qx3DViewInputEdit* makeEdit(QWidget* parent, int id, QxInputEdit::ValueKind kind) {
    auto* edit = new Qx3DViewInputEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->valueKind = kind;
    return edit;
}

QLabel* rightLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

QxMetaBallPropertyDlg::QxMetaBallPropertyDlg(QxMetaBallPropertyForm& form,
                                             QxDocumentServices& document,
                                             QxMaterialChooser* chooser, QWidget* parent)
    : QDialog(parent), form_(form), edits_(form, document, chooser) {
    setWindowTitle(QStringLiteral("メタボールの属性"));
    // Both runners must be set before edits_.connect below, which is handed them.
    warpRun = QxMetaWarpDlg::runner(this);
    colourRun = metaColourDialogRun(this);

    // The swatch draws on the form itself and is placed in the shared colour row. The last
    // argument, 48, is the fixed width in pixels of the softness field.
    const QxMetaCommonControls common =
        makeMetaCommonControls(this, new QxMetaSwatch<QxMetaBallPropertyForm>(form_, this),
                               chooser != nullptr, form_.canEditWarp(), form_.scrollPosition(), 48);
    edits_.connect(this, common, colourRun, warpRun);

    // Centre group.
    auto* centreBox = new QGroupBox(QStringLiteral("中心"), this);
    auto* centreGrid = new QGridLayout(centreBox);
    static const char16_t* const axisLabels[3] = {u"Ｘ：", u"Ｙ：", u"Ｚ："};
    // One row for each axis: the labels get the names 1670 to 1672 and the edits 1140 to 1142, so
    // for axis 2 they are "1672" and "1142".
    for (int axis = 0; axis < 3; ++axis) {
        auto* label = rightLabel(QString::fromUtf16(axisLabels[axis]), centreBox);
        label->setObjectName(QString::number(1670 + axis));
        Qx3DViewInputEdit* centre = makeEdit(centreBox, 1140 + axis, QxInputEdit::Real);
        // A locked centre is still shown, but cannot be typed over.
        centre->setEnabled(!form_.centreLocked);
        centreGrid->addWidget(label, axis, 0);
        centreGrid->addWidget(centre, axis, 1);
        // The address of the flag is handed over, so the form must outlive this dialog.
        edits_.bind(centre, form_.centre[axis], &form_.centreVaries[axis]);
    }
    // Follows the loop because the labels have to be in the group by now.
    colorAxisLabels(centreBox);

    // Radius and weight.
    radius_ = makeEdit(this, 1143, QxInputEdit::NonNegativeReal);
    Qx3DViewInputEdit* weight = makeEdit(this, 1394, QxInputEdit::Real);
    edits_.bind(radius_, form_.radius, &form_.radiusVaries);
    edits_.bind(weight, form_.weight, &form_.weightVaries);
    auto* valueGrid = new QGridLayout;
    valueGrid->addWidget(rightLabel(QStringLiteral("半径："), this), 0, 0);
    valueGrid->addWidget(radius_, 0, 1);
    valueGrid->addWidget(rightLabel(QStringLiteral("強度："), this), 1, 0);
    valueGrid->addWidget(weight, 1, 1);
    // The empty third row takes the spare height, which keeps the two fields together at the top
    // beside the taller centre group.
    valueGrid->setRowStretch(2, 1);

    auto* softnessGrid = new QGridLayout;
    softnessGrid->addWidget(rightLabel(QStringLiteral("柔らかさ："), this), 0, 0);
    softnessGrid->addWidget(common.softness, 0, 1);
    // The bar spans two columns so that the captions for hard and soft can sit below its left and
    // right ends.
    softnessGrid->addWidget(common.softnessBar, 0, 2, 1, 2);
    softnessGrid->addWidget(new QLabel(QStringLiteral("硬い"), this), 1, 2, Qt::AlignLeft);
    softnessGrid->addWidget(new QLabel(QStringLiteral("柔らかい"), this), 1, 3, Qt::AlignRight);

    auto* top = new QHBoxLayout;
    top->addLayout(common.colourRow, 1);
    top->addLayout(common.buttonColumn);
    auto* middle = new QHBoxLayout;
    middle->addWidget(centreBox);
    middle->addLayout(valueGrid);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->addLayout(softnessGrid);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(common.warp);
    bottom->addStretch(1);
    layout->addLayout(bottom);
    // Holds the window at the size its layout asks for; the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    edits_.write();
}

// A false result from edits_ keeps the dialog open with its contents. The radius field is passed
// along, which is why it alone of the edits is kept as a member.
void QxMetaBallPropertyDlg::accept() {
    if (edits_.accept(this, radius_))
        QDialog::accept();
}
